#pragma once
// The sheet that edits a clip's scene and take: Save (also Return) hands both texts over exactly as
// they stand, empty ones included; Cancel (also Escape) hands nothing.
#include "Kadro2PanelUI/Views/Visualizer/VisualizerSheet.h"

#include <functional>
#include <optional>
#include <string>

class QLineEdit;

namespace kadro {

class EditClipMetadataSheet final : public VisualizerSheet {
public:
    using OnSave = std::function<void(const std::optional<std::string>& scene, const std::optional<std::string>& take)>;

    EditClipMetadataSheet(OnSave onSave, std::function<void()> onCancel, const std::string& scene,
                          const std::string& take, QWidget* parent = nullptr);

    QLineEdit& sceneField() const { return *scene_; }
    QLineEdit& takeField() const { return *take_; }
    void save() const;

private:
    OnSave onSave_;
    QLineEdit* scene_;
    QLineEdit* take_;
};

} // namespace kadro
