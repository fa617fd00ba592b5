#include "editor/QvETutorial.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/QvESoundManager.h"
#include "core/InputEngine.h"
#include "core/QvECase.h"
#include "core/math/QvEHitInfo.h"
#include "editor/QvEObjectEditor.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorTile.h"
#include "platform/win/Time.h"
#include "reflection/QvEObjectDesc.h"
#include "render/QvEBatchRender.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUITable.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kTutorialPi = 3.14159265f;
// DirectInput codes of the skip chord.
constexpr int kKeyRShift = 0x36;
constexpr int kKeyN = 0x31;

double DefaultNow() { return static_cast<double>(plat::GetTickCount()) / 1000.0; }

CQvECamera* TutorialCamera() { return g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr; }

CQvEVector3 CameraPosition()
{
    CQvECamera* camera = TutorialCamera();
    return camera ? camera->GetWorldPosition() : CQvEVector3(0.0f, 0.0f, 0.0f);
}

// The engine's fast root, on whose bits the closeness depends.
float FastSqrt(float x) { return std::bit_cast<float>((std::bit_cast<uint32_t>(x) >> 1) + 0x1FC00000u); }

bool ProjectPoint(const CQvEVector3& point, CQvEVector2& out)
{
    CQvECamera* camera = TutorialCamera();
    if (!camera)
        return false;
    CQvEVector3 p = point;
    p.TransformCoord(camera->m_mViewProj);
    out.x = (p.x * 0.5f + 0.5f) * g_tAppView.m_fDisplayWidth;
    out.y = (0.5f - p.y * 0.5f) * g_tAppView.m_fDisplayHeight;
    return p.z >= 0.0f && p.z <= 1.0f && out.x >= 0.0f && out.y >= 0.0f && out.x <= g_tAppView.m_fDisplayWidth &&
           out.y <= g_tAppView.m_fDisplayHeight;
}

// A text that stays one name inside its folder: no separators, no drive, no "..".
bool IsPlainName(const char* name)
{
    if (!name || !*name)
        return false;
    if (std::strstr(name, ".."))
        return false;
    for (const char* c = name; *c; ++c)
        if (*c == '\\' || *c == '/' || *c == ':')
            return false;
    return true;
}

// The tiles of the boxes in the walk grid.
template <class F> void ForEachAreaTile(CQvEFloorArea area, F&& f)
{
    area.BoxesToTiles();
    for (const CQvEFloorTileSelected& t : area.m_arrTiles)
        f(t);
}

uint32_t MarkerColour(float t)
{
    const float f = 0.5f + 0.5f * std::cos(4.0f * kTutorialPi * t);
    const auto mix = [f](float a, float b) { return static_cast<uint32_t>(a + (b - a) * f) & 0xFF; };
    return mix(0.0f, 64.0f) << 24 | mix(128.0f, 255.0f) << 16 | mix(128.0f, 255.0f) << 8 | mix(128.0f, 255.0f);
}

CQvEColor ColourOf(uint32_t argb)
{
    return CQvEColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                     static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
}

void OnNextClick(CQvEUIElement*, void* userData)
{
    if (auto* tutorial = static_cast<CQvETutorial*>(userData); tutorial && tutorial == CQvETutorial::GetCurrent())
        tutorial->NextStep();
}

} // namespace

int32_t CQvETutorial::s_iType = -1;
CQvETutorial* CQvETutorial::s_pCurrent = nullptr;
double (*CQvETutorial::s_pfnNow)() = &DefaultNow;

// --- object references ---------------------------------------------------------------------

CQvETutorial::SObjectRef CQvETutorial::SObjectRef::Of(const CQvEGenericObject* object)
{
    SObjectRef ref;
    if (object)
    {
        ref.m_iType = object->m_iType;
        ref.m_iId = object->m_iId;
    }
    return ref;
}

CQvEGenericObject* CQvETutorial::SObjectRef::Find() const
{
    const TQvEDArray<CQvEGenericObject*>* list =
        CQvEScene::s_pCurrent && m_iType >= 0 ? CQvEScene::s_pCurrent->GetObjects(m_iType) : nullptr;
    for (uint32_t i = 0; list && i < list->count; ++i)
        if (CQvEGenericObject* o = (*list)[i]; o && o->m_iId == m_iId)
            return o;
    return nullptr;
}

// --- conditions ------------------------------------------------------------------------------

CQvETutorial::Condition::~Condition() = default;

bool CQvETutorial::ConditionMoveCamera::IsMet() { return ScreenCentreCloseness(m_vPosition) > 0.6f; }

void CQvETutorial::ConditionMoveCamera::Notify(Step& step) { step.m_arrPoints.Append(m_vPosition); }

bool CQvETutorial::ConditionZoomCamera::IsMet()
{
    const float y = CameraPosition().y;
    return m_bUp ? y > m_fHeight : y < m_fHeight;
}

bool CQvETutorial::ConditionSetPlaying::IsMet()
{
    // The editor has no playing state of its own: only a step that asks for
    // "not playing" is met.
    return !m_bPlaying;
}

bool CQvETutorial::ConditionTest::IsMet() { return (CQvEObjectEditor::s_pCurrent == nullptr) == m_bTesting; }

bool CQvETutorial::ConditionNoBrush::IsMet()
{
    // Without an editor there is no brush either.
    return !CQvEObjectEditor::s_pCurrent || !CQvEObjectEditor::s_pCurrent->HasCursorIcon();
}

bool CQvETutorial::ConditionEditFloor::IsMet()
{
    CQvEFloor* floor = CQvEFloor::GetCurrent();
    uint32_t n = 0, passing = 0;
    ForEachAreaTile(m_tArea, [&](const CQvEFloorTileSelected& t) {
        ++n;
        const CQvEFloorTile* tile = floor ? CQvEFloor::TileOf(floor->m_tWalkGrid, t.m_iColumn, t.m_iRow) : nullptr;
        if (!tile)
            return;
        bool pass = false;
        switch (m_uType)
        {
        case TYPE_NO_FLOOR: pass = !tile->HasFloor(); break;
        case TYPE_FLOOR: pass = tile->HasFloor(); break;
        case TYPE_TEXTURE: pass = tile->Texture() == CQvEFloorTile(static_cast<uint32_t>(m_iTile)).Texture(); break;
        case TYPE_HEIGHT: pass = tile->HeightCode() == (static_cast<uint32_t>(m_iTile) & 0xFF); break;
        case TYPE_IS_PIT: pass = tile->IsPit(); break;
        case TYPE_IS_LAVA: pass = tile->IsLava(); break;
        case TYPE_IS_LIT: pass = tile->IsLit(); break;
        default: break;
        }
        if (pass)
            ++passing;
    });
    return passing >= n * 85 / 100;
}

void CQvETutorial::ConditionEditFloor::Notify(Step& step) { step.m_tArea.AppendBoxes(m_tArea); }

bool CQvETutorial::ConditionRemoveObject::IsMet()
{
    if (!m_tObject.IsSet())
        if (CQvETutorial* tutorial = GetCurrent())
            m_tObject = SObjectRef::Of(tutorial->FindObject(m_Name.c_str()));
    return !m_tObject.IsSet() || m_tObject.Find() == nullptr;
}

void CQvETutorial::ConditionRemoveObject::Notify(Step& step)
{
    CQvETutorial* tutorial = GetCurrent();
    CQvEGenericObject* object = tutorial ? tutorial->FindObject(m_Name.c_str()) : nullptr;
    if (object && object->Get3DObject())
        step.m_arrObjects.Append(SObjectRef::Of(object));
}

bool CQvETutorial::ConditionAddObject::IsMet()
{
    if (!CQvEScene::s_pCurrent)
        return false;
    TQvEDArray<CQvE3DObject*> found;
    const CQvEVector3 d(2.0f, 2.0f, 2.0f);
    CQvEScene::s_pCurrent->CollectObjectsOfTypeInBox(found, CQvEBox(m_vPosition - d, m_vPosition + d), m_iType);
    if (found.count == 0)
        return false;
    if (CQvETutorial* tutorial = GetCurrent(); tutorial && !tutorial->FindObject(m_Name.c_str()))
        tutorial->RegisterObject(m_Name.c_str(), found[0]);
    return true;
}

void CQvETutorial::ConditionAddObject::Notify(Step& step) { step.m_arrPoints.Append(m_vPosition); }

bool CQvETutorial::ConditionAddObjects::IsMet()
{
    if (!CQvEScene::s_pCurrent)
        return false;
    uint32_t total = 0;
    for (const CQvEBox2& box : m_tArea.m_arrBoxes)
    {
        TQvEDArray<CQvE3DObject*> found;
        CQvEScene::s_pCurrent->CollectObjectsOfTypeInBox(
            found,
            CQvEBox(CQvEVector3(box.min.x, -QV_FLOAT_MAX, box.min.y), CQvEVector3(box.max.x, QV_FLOAT_MAX, box.max.y)),
            m_iType);
        total += found.count;
    }
    return static_cast<int64_t>(total) >= m_iNumber;
}

void CQvETutorial::ConditionAddObjects::Notify(Step& step) { step.m_tArea.AppendBoxes(m_tArea); }

namespace {

// The object's member named by the value (type, then field key with its value) equals that value.
bool MemberEquals(CQvEGenericObject* object, const CQvEPropertyValue& value, bool& named)
{
    named = false;
    CQvEObjectDesc* type = CQvEObjectDesc::GetType(object->m_iType);
    if (!type || value.GetChildCount() == 0)
        return true;
    const CQvEPropertyValue& member = value.GetChild(0);
    CQvEPropertyInstance* field = nullptr;
    if (member.GetByteCount() < 4 || member.GetChildCount() == 0 || !type->FindFieldByKey(member.GetUInt32(), &field) ||
        !field || !field->m_pProperty)
        return true;
    named = true;
    CQvEPropertyValue current;
    field->m_pProperty->ToValue(current, reinterpret_cast<const char*>(object) + field->m_iOffset);
    current.m_uId = member.GetChild(0).m_uId;
    return CQvEPropertyValue::Equal(current, member.GetChild(0));
}

} // namespace

bool CQvETutorial::ConditionEditObject::IsMet()
{
    if (!m_tObject.IsSet())
        if (CQvETutorial* tutorial = GetCurrent())
            m_tObject = SObjectRef::Of(tutorial->FindObject(m_Name.c_str()));
    CQvEGenericObject* object = m_tObject.Find();
    if (!object)
        return true;
    bool named = false;
    return MemberEquals(object, m_tType, named);
}

void CQvETutorial::ConditionEditObject::Notify(Step& step)
{
    CQvETutorial* tutorial = GetCurrent();
    CQvEGenericObject* object = tutorial ? tutorial->FindObject(m_Name.c_str()) : nullptr;
    if (!object)
        return;
    if (object->Get3DObject())
        step.m_arrObjects.Append(SObjectRef::Of(object));
    if (!m_bPath || m_tType.GetChildCount() == 0 || m_tType.GetChild(0).GetChildCount() == 0)
        return;
    // A path value: its points, each a child of three floats.
    const CQvEPropertyValue& path = m_tType.GetChild(0).GetChild(0);
    TQvEDArray<CQvEVector3> points;
    for (uint32_t i = 0; i < path.GetChildCount(); ++i)
    {
        const CQvEPropertyValue& p = path.GetChild(i);
        if (p.GetByteCount() >= 12)
        {
            float xyz[3];
            std::memcpy(xyz, p.GetBytes(), sizeof(xyz));
            points.Append(CQvEVector3(xyz[0], xyz[1], xyz[2]));
        }
    }
    if (points.count)
        step.m_arrPaths.Append(points);
}

// --- steps -----------------------------------------------------------------------------------

void CQvETutorial::Step::Prepare()
{
    m_arrPoints.SetCount(0);
    m_arrObjects.SetCount(0);
    m_arrPaths.SetCount(0);
    m_tArea.Clear();
    for (Condition* condition : m_arrConditions)
        if (condition)
            condition->Notify(*this);
    m_tArea.BoxesToTiles();
}

bool CQvETutorial::Step::AllMet()
{
    if (m_arrConditions.count == 0)
        return true;
    bool all = true;
    for (Condition* condition : m_arrConditions)
        if (condition && !condition->IsMet())
            all = false;
    if (all)
        return true;
    return g_pInputEngine && g_pInputEngine->IsKeyDown(kKeyRShift) && g_pInputEngine->IsKeyDown(kKeyN) &&
           g_pInputEngine->IsWindowFocused();
}

bool CQvETutorial::Step::WaitsForNext() const
{
    return m_arrConditions.count == 0 ||
           (m_arrConditions.count == 1 && m_arrConditions[0] && m_arrConditions[0]->WaitsForNextButton());
}

// --- the tutorial ----------------------------------------------------------------------------

CQvETutorial::CQvETutorial() = default;

CQvETutorial::~CQvETutorial()
{
    if (s_pCurrent == this)
        Stop();
    DeleteWindow();
    for (Step& step : m_arrSteps)
        for (Condition* condition : step.m_arrConditions)
            delete condition;
}

void CQvETutorial::ReInit()
{
    CQvEGenericObject::ReInit();
    const CQvEUITable* table = CQvEUITable::s_pCurrent;
    const char* names[3] = {table ? table->m_ModelX.c_str() : "", table ? table->m_ModelArrow.c_str() : "",
                            table ? table->m_ModelArrowObject.c_str() : ""};
    for (int i = 0; i < 3; ++i)
        m_atMarkers[i] = names[i] && *names[i] ? CQvEModel::Load(names[i], nullptr) : CQvEModel();
    m_tAccomplished.Load("tutorial_accomplished");
    m_iCurrentStep = -1;
}

bool CQvETutorial::MakeVoicePath(CQvEString& out, const char* name, int32_t index)
{
    out = "";
    if (!IsPlainName(name))
        return false;
    char buffer[320];
    std::snprintf(buffer, sizeof(buffer), "Sfx\\Tutorials\\%s_%02d.ogg", name, index);
    out = buffer;
    return true;
}

bool CQvETutorial::IsSafeMapPath(const char* path)
{
    if (!path || !*path || path[0] == '\\' || path[0] == '/' || std::strchr(path, ':'))
        return false;
    for (const char* c = path; *c; ++c)
        if (c[0] == '.' && c[1] == '.' && (c == path || c[-1] == '\\' || c[-1] == '/') &&
            (c[2] == 0 || c[2] == '\\' || c[2] == '/'))
            return false;
    return true;
}

float CQvETutorial::ScreenCentreCloseness(const CQvEVector3& point)
{
    CQvEVector2 p;
    if (!ProjectPoint(point, p))
        return 0.0f;
    const float dx = p.x - g_tAppView.m_fDisplayWidth * 0.5f, dy = p.y - g_tAppView.m_fDisplayHeight * 0.5f;
    const float d = FastSqrt(dx * dx + dy * dy);
    return std::max(0.0f, 1.0f - d / (g_tAppView.m_fDisplayHeight * 0.5f));
}

CQvEGenericObject* CQvETutorial::FindObject(const char* name) const
{
    char key[65];
    MakeUpperKey64(key, name ? name : "");
    for (const SNamed& n : m_arrNames)
        if (std::strcmp(n.m_Key.c_str(), key) == 0)
            return n.m_tObject.Find();
    return nullptr;
}

void CQvETutorial::RegisterObject(const char* name, CQvEGenericObject* object)
{
    char key[65];
    MakeUpperKey64(key, name ? name : "");
    for (const SNamed& n : m_arrNames)
        if (std::strcmp(n.m_Key.c_str(), key) == 0)
            return;
    SNamed entry;
    entry.m_Key = key;
    entry.m_tObject = SObjectRef::Of(object);
    m_arrNames.Append(entry);
}

bool CQvETutorial::IsCommandAllowed(const char* name)
{
    const CQvETutorial* t = s_pCurrent;
    if (!t || t->m_iCurrentStep < 0 || static_cast<uint32_t>(t->m_iCurrentStep) >= t->m_arrSteps.count)
        return true;
    const Step& step = t->m_arrSteps[static_cast<uint32_t>(t->m_iCurrentStep)];
    if (step.m_arrAllowedCmds.count == 0)
        return true;
    for (const CQvEString& allowed : step.m_arrAllowedCmds)
        if (name && std::strcmp(allowed.c_str(), name) == 0)
            return true;
    return false;
}

CQvEUIFrame* CQvETutorial::GetWindow()
{
    const TQvEDArray<CQvEGenericObject*>* list =
        CQvEScene::s_pCurrent && s_iType >= 0 ? CQvEScene::s_pCurrent->GetObjects(s_iType) : nullptr;
    if (!list || list->count == 0 || !(*list)[0])
        return nullptr;
    return static_cast<CQvETutorial*>((*list)[0])->LiveWindow();
}

CQvEUIFrame* CQvETutorial::LiveWindow()
{
    if (m_pWindow && !m_tWindowRef.Get())
    {
        m_pWindow = nullptr;
        m_pNextButton = nullptr;
        m_pStepLabel = nullptr;
    }
    return m_pWindow;
}

void CQvETutorial::DeleteWindow()
{
    delete LiveWindow();
    m_pWindow = nullptr;
    m_tWindowRef = CQvEUIElementRef();
    m_pNextButton = nullptr;
    m_pStepLabel = nullptr;
}

void CQvETutorial::Begin()
{
    s_pCurrent = this;
    DeleteWindow();
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    const float left = editor ? editor->GetAbsBox().max.x + 4.0f : 4.0f;
    const float top = editor ? editor->GetAbsPosition().y - 65.0f : 4.0f;
    m_pWindow = new CQvEUIFrame(left, top, std::max(g_tAppView.m_fDisplayWidth - 4.0f - left, 1.0f), 25.0f, nullptr);
    m_tWindowRef = CQvEUIElementRef(m_pWindow);
    m_pWindow->m_uFlags |= 0x40000000u;
    if (editor)
    {
        editor->AddChild(m_pWindow);
        m_pWindow->SetAbsPositionTopLeft(CQvEVector2(left, top));
        editor->ClearSelection();
    }
    if (!m_Map.IsEmpty() && IsSafeMapPath(m_Map.c_str()) && CQvEScene::s_pCurrent)
    {
        CQvEScene* scene = CQvEScene::s_pCurrent;
        // The reload keeps this object aside and takes it back afterwards.
        scene->ForgetObject(this);
        scene->Read(m_Map.c_str());
        scene->AdoptObject(this);
        scene->FrameMove(1.0f / 60.0f);
        // The new scene's objects may have closed the window meanwhile.
        if (!LiveWindow())
        {
            Stop();
            return;
        }
    }
    m_pNextButton = new CQvEUISuperButton("next", "");
    m_pNextButton->m_fWidth = m_pNextButton->m_fHeight = 60.0f;
    m_pNextButton->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &OnNextClick, this);
    m_pStepLabel = new CQvEUILabel(10.0f, 0.0f, 200.0f, 25.0f, "");
    m_pWindow->AddChild(m_pNextButton);
    m_pWindow->AddChild(m_pStepLabel);
    if (CQvEFloor* floor = CQvEFloor::GetCurrent())
        for (Step& step : m_arrSteps)
            for (CQvEVector3& p : step.m_arrPoints)
            {
                int32_t c, r;
                if (!floor->WorldToTile(p, c, r))
                    continue;
                if (const CQvEFloorTile* tile = CQvEFloor::TileOf(floor->m_tWalkGrid, c, r))
                    p.y = std::max(p.y, tile->Height() + 0.1f);
            }
    StartStep(0);
}

void CQvETutorial::StartStep(int32_t index)
{
    m_iCurrentStep = index;
    if (index < 0 || static_cast<uint32_t>(index) >= m_arrSteps.count)
    {
        Stop();
        return;
    }
    Step& step = m_arrSteps[static_cast<uint32_t>(index)];
    step.Prepare();
    if (LiveWindow())
    {
        // The previous step's text goes; the button and the label stay.
        TQvEDArray<CQvEUIElement*> old;
        for (CQvEUIElement* child : m_pWindow->m_aChildren)
            if (child != m_pNextButton && child != m_pStepLabel)
                old.Append(child);
        for (CQvEUIElement* child : old)
        {
            m_pWindow->RemoveElement(child);
            delete child;
        }
        m_pWindow->m_fWidth = std::max(g_tAppView.m_fDisplayWidth - 25.0f - m_pWindow->GetAbsBox().min.x, 1.0f);
        CQvEBox2 text;
        const CQvEColor normal(1.0f, 1.0f, 1.0f, 1.0f);
        CQvEUIElement::CreateExplanation(step.m_Explanation.c_str(), m_pWindow, text, 5.0f, 25.0f, nullptr, nullptr,
                                         0.8f, normal, normal, normal, 16.0f, 0.5f);
        if (text.max.x < text.min.x)
            text = CQvEBox2(CQvEVector2(5.0f, 25.0f), CQvEVector2(5.0f, 25.0f));
        text.max.x = std::max(text.max.x, text.min.x + 500.0f);
        const bool waits = step.WaitsForNext();
        if (m_pNextButton)
        {
            m_pNextButton->m_vPos = CQvEVector2(text.max.x - m_pNextButton->m_fWidth, text.max.y + 10.0f);
            m_pNextButton->SetVisible(waits);
            m_pNextButton->SetEnabled(waits);
        }
        m_pWindow->m_fHeight =
            waits && m_pNextButton ? m_pNextButton->m_vPos.y + m_pNextButton->m_fHeight + 5.0f : text.max.y + 5.0f;
    }
    m_dLastCheck = s_pfnNow();
    int32_t position = 0, total = 0;
    for (uint32_t i = 0; i < m_arrSteps.count; ++i)
        if (!m_arrSteps[i].WaitsForNext())
        {
            ++total;
            if (static_cast<int32_t>(i) < index)
                ++position;
        }
    char label[32];
    std::snprintf(label, sizeof(label), "%d/%d", position + 1, total);
    if (m_pStepLabel)
        m_pStepLabel->SetCaption(label);
    CQvEString voice;
    if (MakeVoicePath(voice, m_Name.c_str(), index) && g_pSoundManager)
        g_pSoundManager->PlaySoundFile(voice.c_str());
}

void CQvETutorial::NextStep() { StartStep(m_iCurrentStep + 1); }

void CQvETutorial::Stop()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    DeleteWindow();
    m_iCurrentStep = -1;
}

bool CQvETutorial::FrameMove(float)
{
    if (m_iCurrentStep < 0 || static_cast<uint32_t>(m_iCurrentStep) >= m_arrSteps.count)
        return false;
    const double now = s_pfnNow();
    if (now - m_dLastCheck < 0.5)
        return false;
    m_dLastCheck = now;
    Step& step = m_arrSteps[static_cast<uint32_t>(m_iCurrentStep)];
    if (!step.AllMet())
        return false;
    if (!step.WaitsForNext() && !m_tAccomplished.IsEmpty())
        m_tAccomplished.CreateInstance(nullptr, CameraPosition());
    StartStep(m_iCurrentStep + 1);
    if (CQvEFloor* floor = CQvEFloor::GetCurrent())
        floor->m_tSelection.m_arrTiles.SetCount(0);
    return false;
}

void CQvETutorial::Render()
{
    if (m_iCurrentStep < 0 || static_cast<uint32_t>(m_iCurrentStep) >= m_arrSteps.count)
        return;
    DrawMarkers();
}

namespace {

void DrawModel(const CQvEModel& model, const CQvEMatrix& world)
{
    if (!model.IsEmpty())
        model.Render(world, nullptr, 1.0f, CQvEModel::DRAW_OPAQUE | CQvEModel::DRAW_BLENDING, nullptr);
}

// A path drawn as a thin ribbon of quads in the marker colour.
void DrawPath(const TQvEDArray<CQvEVector3>& path, uint32_t colour)
{
    CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
    if (!batch || path.count < 2)
        return;
    const uint32_t n = path.count - 1;
    CQvEBatchGeometry* request =
        batch->AddToRender("floor_selected", n * 4, n * 6, QV_BATCH_POSITIONS | QV_BATCH_COLORS | 0x100, false);
    if (!request)
        return;
    const float w = 0.05f;
    for (uint32_t k = 0; k < n; ++k)
    {
        const CQvEVector3 a = path[k], b = path[k + 1];
        CQvEVector3 side(b.z - a.z, 0.0f, a.x - b.x);
        const float len = std::sqrt(side.x * side.x + side.z * side.z);
        side = len > 0.0f ? side * (w / len) : CQvEVector3(w, 0.0f, 0.0f);
        SQvEBatchVertex* v = &request->m_aVertices[k * 4];
        v[0] = SQvEBatchVertex{a - side, colour, 0.0f, 0.0f};
        v[1] = SQvEBatchVertex{a + side, colour, 0.0f, 1.0f};
        v[2] = SQvEBatchVertex{b - side, colour, 1.0f, 0.0f};
        v[3] = SQvEBatchVertex{b + side, colour, 1.0f, 1.0f};
    }
}

} // namespace

void CQvETutorial::DrawMarkers()
{
    Step& step = m_arrSteps[static_cast<uint32_t>(m_iCurrentStep)];
    const float t = static_cast<float>(s_pfnNow());
    const uint32_t colour = MarkerColour(t);
    const float scale = 1.5f + 0.5f * std::cos(t / (2.0f * kTutorialPi));
    const CQvEVector3 eye = CameraPosition();
    CQvEVector3 nearest(std::nanf(""), std::nanf(""), std::nanf(""));
    float nearestDistance = 3.4028235e38f;
    bool onScreen = false;
    const auto compete = [&](const CQvEVector3& p) {
        const CQvEVector3 d = p - eye;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            nearest = p;
        }
    };
    for (const CQvEVector3& p : step.m_arrPoints)
    {
        if (ScreenCentreCloseness(p) > 0.2f)
        {
            CQvEMatrix s, r, world;
            plat::D3DXMatrixScaling(&s, scale, scale, scale);
            plat::D3DXMatrixRotationY(&r, 2.0f * kTutorialPi * t);
            world = s * r;
            world.m[3][0] = p.x;
            world.m[3][1] = p.y;
            world.m[3][2] = p.z;
            DrawModel(m_atMarkers[0], world);
            onScreen = true;
        }
        else
            compete(p);
    }
    for (const TQvEDArray<CQvEVector3>& path : step.m_arrPaths)
        DrawPath(path, colour);
    CQvEFloor* floor = CQvEFloor::GetCurrent();
    if (step.m_tArea.IsVisible(0.0f, 1.0f))
    {
        onScreen = true;
        if (floor)
        {
            const CQvEColor c = ColourOf(colour);
            floor->DrawTileQuads(step.m_tArea.m_arrTiles, c, c);
        }
    }
    else if (step.m_tArea.m_arrBoxes.count)
    {
        CQvEVector3 p;
        step.m_tArea.NearestPoint(eye, 0.0f, 1.0f, p);
        compete(p);
    }
    for (const SObjectRef& ref : step.m_arrObjects)
    {
        CQvEGenericObject* object = ref.Find();
        CQvE3DObject* o = object ? object->Get3DObject() : nullptr;
        if (!o)
            continue;
        o->EnsureWorldBounds();
        CQvEVector3 c = (o->m_tWorldBox.min + o->m_tWorldBox.max) * 0.5f;
        c.y = o->m_tWorldBox.max.y + 0.25f * (std::cos(2.0f * kTutorialPi * t) + 1.0f);
        if (ScreenCentreCloseness(c) > 0.2f)
        {
            CQvEMatrix world;
            plat::D3DXMatrixTranslation(&world, c.x, c.y, c.z);
            DrawModel(m_atMarkers[2], world);
            onScreen = true;
        }
        else
            compete(c);
    }
    if (onScreen || std::isnan(nearest.x) || !CQvEScene::s_pCurrent)
        return;
    CQvECamera* camera = TutorialCamera();
    if (!camera)
        return;
    const CQvEVector3 dir = camera->GetDirection();
    const CQvEVector3 end = eye + dir * 1000.0f;
    TQvEDArray<CQvE3DObject*> candidates;
    CQvEScene::s_pCurrent->m_tContainer.GetObjectsInBox(candidates, eye, end);
    CQvEHitInfo hit;
    hit.Init();
    if (!CQvEScene::IntersectObjectList(eye, end, candidates, hit))
        return;
    // Turned about y from +x toward the target.
    CQvEVector3 to = nearest - hit.m_vPoint;
    to.y = 0.0f;
    const float len = std::sqrt(to.x * to.x + to.z * to.z);
    CQvEMatrix world;
    if (len > 0.0f)
        plat::D3DXMatrixRotationY(&world, -std::atan2(to.z, to.x));
    else
        plat::D3DXMatrixIdentity(&world);
    world.m[3][0] = hit.m_vPoint.x;
    world.m[3][1] = hit.m_vPoint.y;
    world.m[3][2] = hit.m_vPoint.z;
    DrawModel(m_atMarkers[1], world);
}
