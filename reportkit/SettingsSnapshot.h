#pragma once
// The report tools' settings dialogs cancel by a snapshot: the dialog copies the tool's in-memory
// settings when it loads and copies them back on Cancel (or its close box), so that nothing it
// changed meanwhile (Reset Defaults included) outlives the dialog. Used by the roadway, interior,
// floodlight and layout template settings dialogs as SettingsDialog's restore step.
namespace ReportFrame {

template <class Settings>
class SettingsSnapshot {
 public:
  explicit SettingsSnapshot(Settings& live) : live_(live), saved_(live) {}
  // msbSaveCurrentSettings: takes the snapshot anew.
  void Save() { saved_ = live_; }
  // msbRestoreCurrentSettings: puts every setting back as it was at the snapshot.
  void Restore() { live_ = saved_; }
  const Settings& Saved() const { return saved_; }

 private:
  Settings& live_;
  Settings saved_;
};

}  // namespace ReportFrame
