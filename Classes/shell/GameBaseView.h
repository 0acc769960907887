#pragma once
#include <string>
#include <vector>

#include "engine/platform/KeypadDispatcher.h"
#include "engine/scene/Layer.h"

// The common base of the two screens (menu and battle): the list of files the
// screen preloads while the loading scene is shown, the preloader itself, and
// the hooks for the hardware keys and the application's background/foreground.
class GameBaseView : public engine::Scene, public engine::KeypadHandler {
public:
    /// Starts preloading: resets both indices and runs the cache-purge step.
    virtual void loadViewData();
    /// Back key: neither screen reacts to it.
    void keyBackClicked() override;
    /// Menu key: neither screen reacts to it.
    void keyMenuClicked() override;
    /// The application went to the background while this screen was shown.
    virtual void onEnterBack();
    /// The application came back while this screen was shown.
    virtual void onEnterFace();
    /// Preloads the next listed file; also the completion of an image load.
    virtual void readRes(engine::Ref* loaded);

    /// The cache-purge step, then the first readRes.
    void loadArmatureData(float dt);

    const std::vector<std::string>& getResList() const { return resList; }
    /// The listed files the preloader passes over (see leftOut).
    const std::vector<std::string>& getLeftOut() const { return leftOut; }
    int getResIndex() const { return resIndex; }

    bool init() override;
    void onExit() override;

protected:
    GameBaseView();
    ~GameBaseView() override;

    /// Files to preload, in order: a name containing ".plist" is an atlas
    /// description (loaded at once), any other an image (loaded in the background).
    std::vector<std::string> resList;
    /// Appends the three planes' images and atlases, each image before its atlas.
    void addPlaneAtlases();
    /// Listed files this screen does not show when it opens: the preloader
    /// passes each over in the turn it would have loaded it, so the screen
    /// still opens on the same frame.
    std::vector<std::string> leftOut;
    int resIndex = -2;
    int stepIndex = -2;

private:
    void purgePreviousScreen();
    bool keypadRegistered_ = false;
};
