// The game's application: the loading view, the game's step, its start and
// end, and the 3-D viewer for model, animation and kit files.
#pragma once

#include <cstdint>

#include "app/QvnApplication.h"
#include "core/math/QvEMath.h"

class CQvnConfig;

// One kit of a kit file: the three templates and the nine colours
// (shirt, shorts, socks; colours a, b, c of each) as A8R8G8B8.
struct SQvnKit
{
    CQvEString m_aTemplates[3];
    uint32_t m_aColors[9];
};

// The kits of a kit file's text: every "equipo" element reached by first
// children from the document's first child, and its following "equipo"
// siblings. False when the text is not valid XML.
bool ReadKitFile(const char* text, size_t length, TQvEDArray<SQvnKit>& kits);

// The first argument of a command line: the text between double quotes as it
// stands, or else the next token in upper case (at most 127 characters).
CQvEString ReadFirstArgument(const char* commandLine);

class CQvendoApp : public CQvnApplication
{
public:
    CQvendoApp(const char* appName, void* instance, const char* commandLine);
    ~CQvendoApp() override;

    void OnLoadingFrame(float) override;
    // The loading view's turning ball, lit, without the depth test, in the current viewport.
    void DrawLoadingBall();
    void OnGameFrameMove(float step) override;
    // The frame, then the screen report of a test run (QvnScreenReport.h).
    HRESULT Render() override;
    // The game's visible part of the canvas for the window, and the interface mapped on it.
    void ApplyScreenArea();
    CQvEProperties* CreateProperties() override;

    void StartApp(CQvnApplication* app);
    void EndApp(CQvnApplication* app);
    // The viewer for a model, animation or kit file; false when it declines.
    bool StartViewer(const char* path);
    // The viewer's fixed 1920 by 1080 screen; its view and its editor.
    void FixViewerScreen();
    void FinishViewer(const CQvEVector3& eye);

    CQvnConfig* m_pGameConfig = nullptr;
};

// The application singleton, seen as the game's application.
extern CQvendoApp* g_pQvendoApp;

// The square viewport of the loading view's ball: 5 % of the back buffer's
// width, in the lower left corner, or in that of the "loading" element
// (left, top and height in pixels) when there is one.
plat::D3DVIEWPORT9 BallViewport(int32_t backBufferWidth, int32_t backBufferHeight, const int32_t* element);

// The texture rectangle (u0, v0, u1, v1) of a picture w by h drawn over the
// virtual screen (virtualW by virtualH) of a layout `layoutHeight` high.
void GetPictureTexRect(float w, float h, float virtualW, float virtualH, float layoutHeight, float* rect);

// Hands the configuration's game options and the window to the game core.
void QvnInstallAppFrontEnd(const CQvnConfig* config);
// Installs the options screen's view of the configuration and the device.
void QvnInstallAppOptions();
// Installs what the 3-D match asks of the application.
void QvnInstallAppSim();
// What the match-scene effects read of the running match.
void QvnInstallMatchSceneHooks();
