#pragma once
#include <functional>

#include "engine/scene/Layer.h"

class GameBaseView;

// The one long-lived transition scene every screen switch passes through: it
// shows the loading animation, builds the next screen, lets it preload its
// atlases, and fades it in when they are all in.
class GameLoadingScene : public engine::Scene {
public:
    /// The single instance, created on first use; null if it cannot be built.
    static GameLoadingScene* shareLoading();

    /// First start: makes itself the running scene and builds the menu.
    void runScene();
    /// Switches to screen `code` (0 menu, 1 battle); a request made while an
    /// earlier one has not yet begun its cross-fade is ignored.
    void changeScene(int code);
    /// Application hooks, forwarded to the shown screen unless loading is on stage.
    void onEnterFace();
    void onEnterBack();

    /// Set by the preloader of the screen being built when its last file is in.
    void setResReady(bool ready) { resReady = ready; }
    bool isResReady() const { return resReady; }
    int getSceneCode() const { return sceneCode; }
    GameBaseView* getNextScene() const { return nextScene; }
    GameBaseView* getCurrentView() const { return currentView; }
    /// Builds the screen for a code; the default makes GameMenu (0) and GameScene (1).
    using ScreenFactory = std::function<GameBaseView*(int code)>;
    /// Replaces how screens are built (an empty factory restores the default).
    static void setScreenFactory(ScreenFactory factory);
    /// True when a cross-fade to this scene has been asked for and has not begun yet.
    bool isSwitchPending() const;
    /// Starts the frame step that builds and shows the next screen.
    void startFrameStep();
    bool isFrameStepRunning() const;

    bool init() override;
    void onEnter() override;
    void onExit() override;

private:
    GameLoadingScene() = default;
    ~GameLoadingScene() override;
    void frameStep(float dt);
    void buildLoadingAnimation();
    void releaseNextScene();

    int sceneCode = -1;
    GameBaseView* nextScene = nullptr; // owned reference
    GameBaseView* currentView = nullptr;
    bool resReady = false;
};
