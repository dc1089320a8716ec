/*
 * Fills the vehicle-selection screen from VehicleManager each time the component is enabled.
 * UpdateScreen writes the totals, then walks cards and vehicles side by side, where the shared
 * index is also the vehicle id used for unlock queries. The static text functions only format
 * numbers, and labels or bars that are not assigned are skipped.
 */
#include "game/BikeSelectUpdater.h"

#include "game/GameManager.h"
#include "platform/math/Mathf.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "vehicles/VehicleFormat.h"
#include "vehicles/VehicleHandler.h"
#include "vehicles/VehicleManager.h"

namespace sv {

BikeSelectUpdater* BikeSelectUpdater::Instance = nullptr;

void BikeSelectUpdater::Awake() {
  if (!Instance) Instance = this;
}

void BikeSelectUpdater::OnDestroy() {
  // Only the registered instance clears the pointer, so destroying a later duplicate leaves the
  // first one reachable.
  if (Instance == this) Instance = nullptr;
}

void BikeSelectUpdater::OnEnable() {
  UpdateScreen();
  if (GameManager* game = GameManager::Instance) game->SetIngameBikeSelectFlashState(false);
}

std::string BikeSelectUpdater::HeaderText(float totalMiles, int totalJobs) {
  return "[FFEE00][b]" + FormatFixed(totalMiles, 2) + "[/b][-] total miles driven\n[sup][FFBB00]" +
         std::to_string(totalJobs) + "[-] total jobs completed[/sup]";
}

std::string BikeSelectUpdater::TopSpeedText(float speedLimit) {
  return std::to_string(Mathf::RoundToInt(speedLimit)) + " MPH";
}

std::string BikeSelectUpdater::WaterCapacityText(float capacity) {
  // Capacity is a share of 3000 litres: 0.5 reads "1500L". UpdateScreen uses the same share
  // unscaled as the bar's fill, so the two must change together.
  return std::to_string(Mathf::RoundToInt(capacity * 3000.0f)) + "L";
}

std::string BikeSelectUpdater::MileageText(float miles) { return FormatFixed(miles, 2) + " mi"; }

// Names only the first unmet requirement, in the order miles, jobs, hours: a vehicle short of both
// miles and jobs shows just the miles. The manager is dereferenced unchecked, so callers must make
// sure it exists, as UpdateScreen does.
std::string BikeSelectUpdater::UnlockHint(int id) const {
  const VehicleManager& m = *VehicleManager::Instance;
  if (!m.HasEnoughMiles(id))
    return "[b][33FF33]DRIVE " + FormatFixed(m.MilesNeededVehicle(id), 2) + " MILES[-][/b]";
  if (!m.HasEnoughJobs(id))
    return "[b][33FF33]COMPLETE " + std::to_string(m.JobsNeededVehicle(id)) + " JOBS[-][/b]";
  // This test is the reverse of the two above. Enough hours here means all three requirements are
  // met, so there is no amount left to name.
  if (m.HasEnoughHours(id)) return "[b][33FF33]Locked![-][/b]";
  return "[b][33FF33]PLAY FOR " + FormatHoursMinutes(m.HoursNeededVehicle(id)) + "[-][/b]";
}

namespace {
void SetText(const Ref<UILabel>& label, const std::string& text) {
  if (UILabel* l = label.Get()) l->SetText(text);
}
void SetFill(const Ref<UIWidget>& bar, float fill) {
  if (UIWidget* w = bar.Get()) {
    w->SetAnchorOffsets(UIWidget::Side::Right, fill, 0.0f);
    w->UpdateAnchors();
  }
}
}  // namespace

void BikeSelectUpdater::UpdateScreen() {
  VehicleManager* manager = VehicleManager::Instance;
  if (!manager) return;
  SetText(MilesDrivenLabel, HeaderText(manager->TotalDriveDistance, manager->TotalJobsCompleted()));
  // Stops at the shorter list, so surplus cards keep whatever they showed before and surplus
  // vehicles get no card.
  for (size_t i = 0; i < BikeOptions.size() && i < manager->Vehicles.size(); ++i) {
    const BikeSelection& card = BikeOptions[i];
    const VehicleData& v = manager->Vehicles[i];
    const int id = static_cast<int>(i);
    SetText(card.BottomLabel, "Unlocked! Tap to drive!");
    // A vehicle without a script shows 0 MPH and an empty bar. The bar is full at 150, so 75 fills
    // half of it.
    const float s = v.CarScript ? v.CarScript->GetMaxSpeed() : 0.0f;
    SetText(card.TopSpeedValue, TopSpeedText(s));
    SetFill(card.TopSpeedInnerBar, s / 150.0f);
    SetText(card.WaterCapacityValue, WaterCapacityText(v.WaterCapacity));
    SetFill(card.WaterCapacityInnerBar, v.WaterCapacity);
    SetText(card.MileageValue, MileageText(v.Mileage));
    SetText(card.UnlockMethodLabel, UnlockHint(id));
    if (GameObject* overlay = card.LockOverlay.Get()) {
      const bool usable = manager->CanUseVehicle(id);
      // Overlay and picture are always set to opposite states. The picture is switched only on
      // cards that have an overlay; elsewhere it stays as it was.
      overlay->SetActive(!usable);
      if (GameObject* picture = card.BackgroundCar.Get()) picture->SetActive(usable);
    }
  }
}

}  // namespace sv
