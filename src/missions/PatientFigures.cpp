/*
 * Builds patient figures through one shared helper that dresses a person from the library and ties
 * it to a person index. BuildLying returns the helper's figure as it is, while BuildCarried also
 * turns it round and poses it for the stretcher. VehicleLooks wraps BuildCarried in callbacks, so
 * those figures are built only when a callback is given a scene and a parent.
 */
#include "missions/PatientFigures.h"

#include <string>

#include "missions/InjuredNPC.h"
#include "people/PeopleLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace sv::PatientFigures {

namespace {
// Kind "Patient" with index 2 names the figure "Patient 2". Without a root the result is null and
// no component is added.
InjuredNPC* Build(Scene& scene, const PeopleLibrary& people, Transform* parent, int personIndex,
                  std::string_view look, const char* kind) {
  const std::string_view clothes = look.empty() ? PeopleNames::PatientLook : look;
  const Figure figure = people.Build(scene, parent, std::string(kind) + " " + std::to_string(personIndex), clothes,
                                     PeopleNames::PatientController);
  if (!figure.Root) return nullptr;
  auto* patient = figure.Root->AddComponent<InjuredNPC>();
  patient->injuredPersonIndex = personIndex;
  patient->animator = figure.Animation;
  return patient;
}
}  // namespace

InjuredNPC* BuildLying(Scene& scene, const PeopleLibrary& people, Transform* parent, int personIndex,
                       std::string_view look) {
  return Build(scene, people, parent, personIndex, look, "Patient");
}

InjuredNPC* BuildCarried(Scene& scene, const PeopleLibrary& people, Transform* parent, int personIndex,
                         std::string_view look) {
  InjuredNPC* patient = Build(scene, people, parent, personIndex, look, "CarriedPatient");
  if (!patient) return nullptr;
  // A lying figure's head points back along its own axis: turned round, it points ahead.
  patient->GetTransform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
  if (Animator* figure = patient->animator.Get()) {
    figure->SetBool(PeopleNames::OnStretcher, true);
    figure->Advance(0.0f);  // posed on the bed from the first frame it shows
  }
  return patient;
}

std::vector<VehicleManager::PatientLook> VehicleLooks(std::shared_ptr<const PeopleLibrary> people, int count) {
  std::vector<VehicleManager::PatientLook> looks;
  // Each callback holds its own shared pointer, which keeps the library alive after this returns,
  // and its own copy of the index. A count of 3 gives indices 0, 1 and 2; zero or less gives an
  // empty list.
  for (int index = 0; index < count; ++index)
    looks.push_back({index, [library = people, index](Scene& scene, Transform* parent) -> GameObject* {
                       InjuredNPC* patient = BuildCarried(scene, *library, parent, index);
                       return patient ? &patient->GetGameObject() : nullptr;
                     }});
  return looks;
}

}  // namespace sv::PatientFigures
