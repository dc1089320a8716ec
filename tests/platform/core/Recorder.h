#pragma once
// A behaviour that writes every callback it receives into a shared journal, so tests can assert
// the exact order across objects.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace sv::test {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
 public:
  Recorder(Journal& journal, std::string label, int order = 0)
      : journal(journal), label(std::move(label)), order(order) {}
  int ExecutionOrder() const override { return order; }

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) { journal.push_back(label + "." + what); }
  Journal& journal;
  std::string label;
  int order;
};

}  // namespace sv::test
