// What the scene reads of the application and asks of the graphics device
// and of the layers above it. The application fills the view state every
// frame and installs the hooks at start-up; a hook left null does nothing,
// so the scene also runs without a device (tools and tests).
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "core/math/QvEMath.h"

class CQvE3DObject;
class CQvEGenericObject;
class CQvEScene;

struct SQvEAppView
{
    // True while the application object exists.
    bool m_bExists = false;
    // Advanced once per rendered frame; transform caches are stamped with it.
    uint32_t m_uFrameCounter = 0;
    // Display size, for the camera's aspect.
    float m_fDisplayWidth = 1024.0f;
    float m_fDisplayHeight = 768.0f;
    // Clip space to screen texture coordinates.
    CQvEMatrix m_mScreenScaling;
    // The inverse eye distance that the shaders scale depths by.
    float m_fEyeDistMaxInv = 0.005f;
    // The render manager's squared draw distance of the frame.
    float m_fDrawDistanceSq = QV_FLOAT_MAX;
    // The data folder that model paths start with.
    CQvEString m_sDataFolder;
};

extern SQvEAppView g_tAppView;

struct SQvESceneHooks
{
    // Device: whether it can clip to a scissor rectangle.
    bool (*hasScissorTest)() = nullptr;
    // Device: the scissor test off (rect null) or on with (left, top, right, bottom).
    void (*setScissor)(const int32_t* rect) = nullptr;
    // Device: the current viewport (x, y, width, height).
    void (*getViewport)(float* x, float* y, float* width, float* height) = nullptr;
    // Device: the world, view and projection transforms must be sent again.
    void (*markTransformsDirty)() = nullptr;
    // Device: the screen matrix must be rebuilt.
    void (*markScreenMatrixDirty)() = nullptr;
    // Device: the view (2) or projection (3) transform.
    void (*setTransform)(int which, const CQvEMatrix& matrix) = nullptr;
    // Shader constants of the current camera: view to screen texture,
    // world to screen texture, and the coordinate resize factors.
    void (*setViewToTexture)(const CQvEMatrix& matrix) = nullptr;
    void (*setWorldToTexture)(const CQvEMatrix& matrix) = nullptr;
    void (*setCoordsResize)(const float* factors) = nullptr;
    // Before a 3-D object dies while a scene exists: effect instances stop
    // following it, it leaves the floor and the shadow pass's model combo.
    void (*detach3DObject)(CQvE3DObject* object) = nullptr;
    // Object editor: forget the object (when the editor is open).
    void (*editorForget)(CQvE3DObject* object) = nullptr;
    // Whether the scene has a floor.
    bool (*floorExists)() = nullptr;

    // Floor: refresh the object's floor entry; take it off the floor; mark
    // the floor for rebuilding after a scene read; the floor height under a
    // point (0 without a floor).
    void (*floorUpdate)(CQvE3DObject* object) = nullptr;
    void (*floorRemove)(CQvE3DObject* object) = nullptr;
    void (*floorMarkRebuild)() = nullptr;
    float (*floorHeightAt)(float x, float z) = nullptr;
    // Device: one render state (the device's state numbers and values).
    void (*setRenderState)(uint32_t state, uint32_t value) = nullptr;
    // Render manager: draws the scene's visible objects; forgets the
    // configured lights; the scene is going away.
    void (*renderScene)(CQvEScene* scene) = nullptr;
    void (*clearRenderLights)(CQvEScene* scene) = nullptr;
    void (*sceneDestroyed)(CQvEScene* scene) = nullptr;
    // Full-screen fade and cinematic bars of the scene's post-render state.
    void (*drawFadeAndBars)(const CQvEColor& fade, float fadeAmount, float barsAmount) = nullptr;
    // Shadow map object: clears its record of the frame.
    void (*clearShadowMapFrame)(CQvEGenericObject* shadowMap) = nullptr;
    // Textures: every texture's last use forgotten; bytes of texture memory in use.
    void (*resetTextureUseTimes)() = nullptr;
    double (*textureMemoryInUse)() = nullptr;
    // Application: texture preloading finished.
    void (*preloadDone)() = nullptr;
    // Application: one step of the loading screen while a scene is read.
    void (*loadingProgress)() = nullptr;
    // Application: whether the window has the input focus.
    bool (*hasFocus)() = nullptr;
    // Batch renderer: empties its request queues.
    void (*clearBatchQueues)() = nullptr;
    // Messenger: delivers the due delayed messages.
    void (*messengerFrameMove)(float dt) = nullptr;
    // Messenger: a message to every object in the sphere but the sender.
    void (*sendToObjectsInSphere)(const CQvEVector3& centre, float radius, uint8_t kind, int32_t sender,
                                  void* data) = nullptr;
    // User interface: whether a window is open; open one modally; the mouse
    // position; whether a camera drag is pressed.
    bool (*uiHasOpenWindow)() = nullptr;
    void (*uiOpenModal)(void* window) = nullptr;
    void (*uiMousePosition)(float* x, float* y) = nullptr;
    bool (*uiCameraDrag)() = nullptr;
    // Object editor: whether it exists (is open); its hide switch; the
    // object the free camera follows.
    bool (*editorIsOpen)() = nullptr;
    bool (*editorHideSwitch)() = nullptr;
    void (*editorFollowSelected)() = nullptr;
};

extern SQvESceneHooks g_tSceneHooks;
