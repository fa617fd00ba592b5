#include "app/QvnProperties.h"

#include <cctype>
#include <cfloat>
#include <cstdlib>

#include "app/QvEConfig.h"
#include "app/QvnConfig.h"
#include "core/QvECase.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "effects/QvESound.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCampModel.h"
#include "match/pitch/QvGoalModel.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "match/view/AdvertisingTexture.h"
#include "match/view/QvCrowd.h"
#include "match/view/QvStadiumModel.h"
#include "match/view/QvnIntroCameras.h"
#include "match/view/QvnMatchReplay.h"
#include "matchsim/CommentsParams.h"
#include "registry/catalog/Catalog.h"
#include "render/QvEImageBasedAntiAliasing.h"
#include "render/shaders/QvEShaderResource.h"
#include "screens/QvnConsoleManager.h"
#include "stadium/CameraFilter.h"
#include "stadium/FieldShields.h"
#include "stadium/LensFlareDesc.h"
#include "stadium/LensFlareInstance.h"
#include "stadium/LightAmbient.h"
#include "stadium/LightDir.h"
#include "stadium/NightShadows.h"
#include "stadium/QvnParams.h"
#include "stadium/QvnPlayerPositioning.h"
#include "stadium/QvnStadiumParams.h"
#include "stadium/QvnVignette.h"
#include "stadium/TexCoordShader.h"

using namespace qvcatalog;

namespace {

const CQvEColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);

CQvEPropertyStruct* BuildCommentParamsDescription()
{
    static CQvEPropertyStruct* s_pParams = nullptr;
    return FirstUseStruct(s_pParams, "comment_params", [](CQvEPropertyStruct* s) {
        typedef CCommentsParams::CommentParams R;
        CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
        Field(s, "name", QV_OFFSET(R, m_Name), CQvEPropertyString::Instance());
        FieldDefault(s, "min_delay", QV_OFFSET(R, m_fMinDelay), f, 0.0f);
        FieldDefault(s, "max_delay", QV_OFFSET(R, m_fMaxDelay), f, 10.0f);
        FieldDefault(s, "min_period", QV_OFFSET(R, m_fMinPeriod), f, 0.0f);
        FieldDefault(s, "priority", QV_OFFSET(R, m_iPriority), CQvEPropertyInt::Instance(), int32_t(0));
        s->SetLabelField("name");
    });
}

CQvEPropertyStruct* BuildIntroCamerasCameraDescription()
{
    static CQvEPropertyStruct* s_pWaypoint = nullptr;
    static CQvEPropertyStruct* s_pCamera = nullptr;
    return FirstUseStruct(s_pCamera, "intro_cameras_camera", [](CQvEPropertyStruct* s) {
        typedef CQvnIntroCameras R;
        CQvEPropertyStruct* waypoint = FirstUseStruct(s_pWaypoint, "intro_cameras_waypoint", [](CQvEPropertyStruct* w) {
            CQvEPropertyVector3* v3 = CQvEPropertyVector3::Instance();
            Field(w, "pos", QV_OFFSET(R::Waypoint, m_vPos), v3);
            Field(w, "target", QV_OFFSET(R::Waypoint, m_vTarget), v3);
            Field(w, "up", QV_OFFSET(R::Waypoint, m_vUp), v3);
            Field(w, "fov", QV_OFFSET(R::Waypoint, m_fFov), CQvEPropertyFloat::Instance());
        });
        Field(s, "compatible_stands", QV_OFFSET(R::Camera, m_arrCompatibleStands),
              ArrayOf<CQvEString>(CQvEPropertyString::Instance()));
        Field(s, "waypoints", QV_OFFSET(R::Camera, m_arrWaypoints), ArrayOf<R::Waypoint>(waypoint));
    });
}

CQvEPropertyStruct* BuildStadiumCameraDescription()
{
    static CQvEPropertyStruct* s_pCamera = nullptr;
    return FirstUseStruct(s_pCamera, "stadium_params_camera", [](CQvEPropertyStruct* s) {
        typedef CQvnStadiumParams::Camera R;
        Field(s, "pos", QV_OFFSET(R, m_vPos), CQvEPropertyVector3::Instance());
        Field(s, "target", QV_OFFSET(R, m_vTarget), CQvEPropertyVector3::Instance());
        Field(s, "fov", QV_OFFSET(R, m_fFov), CQvEPropertyFloat::Instance());
    });
}

CQvEPropertyStruct* BuildStadiumLightDescription()
{
    static CQvEPropertyStruct* s_pLight = nullptr;
    return FirstUseStruct(s_pLight, "stadium_params_light", [](CQvEPropertyStruct* s) {
        typedef CQvnStadiumParams::LightDir R;
        Field(s, "light_yaw", QV_OFFSET(R, m_fLightYaw), CQvEPropertyFloat::Instance());
        Field(s, "light_pitch", QV_OFFSET(R, m_fLightPitch), CQvEPropertyFloat::Instance());
        Field(s, "light_color", QV_OFFSET(R, m_tLightColor), BuildColorDescription());
    });
}

// The pressed row's set of lights becomes the current one: its index is the
// element of the row's path under "light_params".
void ActivateLightParams()
{
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    const CQvEUIElement* control = CQvEPropertyButton::GetClickedControl();
    const CQvEUIElement::SAttr* attr = control ? control->GetAttr("path") : nullptr;
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!editor || !attr || !scene || CQvnParams::s_iType < 0 || attr->m_iValue < 0 ||
        attr->m_iValue >= static_cast<int64_t>(editor->m_arrPropertyPaths.count))
        return;
    const TQvEDArray<CQvEPropertyId>& path = editor->m_arrPropertyPaths[static_cast<uint32_t>(attr->m_iValue)];
    int index = -1;
    for (uint32_t i = 0; i + 1 < path.count && index < 0; ++i)
        if (QvStrICmp(path[i].m_szName, "light_params") == 0 &&
            std::isdigit(static_cast<unsigned char>(path[i + 1].m_szName[0])))
            index = std::atoi(path[i + 1].m_szName);
    if (index < 0)
        return;
    const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(CQvnParams::s_iType);
    CQvEGenericObject* params = list && list->count ? (*list)[0] : scene->CreateObject(CQvnParams::s_iType);
    if (auto* found = dynamic_cast<CQvnParams*>(params))
        found->Activate(static_cast<uint32_t>(index));
}

CQvEPropertyStruct* BuildLightParamsDescription()
{
    static CQvEPropertyStruct* s_pLightParams = nullptr;
    static CQvEProperty* s_pActivate = nullptr;
    return FirstUseStruct(s_pLightParams, "light_params", [](CQvEPropertyStruct* s) {
        typedef CQvnParams::LightParams R;
        CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
        auto* color = BuildColorDescription();
        Field(s, "name", QV_OFFSET(R, m_Name), CQvEPropertyString::Instance());
        FieldDefault(s, "light_dir", QV_OFFSET(R, m_tLightDir), color, CQvEColor(0.8f, 0.6f, 0.5f, 1.0f));
        FieldDefault(s, "light_ambient", QV_OFFSET(R, m_tLightAmbient), color, CQvEColor(0.6f, 0.6f, 0.6f, 1.0f));
        FieldDefault(s, "light_glows", QV_OFFSET(R, m_tLightGlows), color, CQvEColor(0.8f, 0.6f, 0.5f, 1.0f));
        FieldDefault(s, "glows_size", QV_OFFSET(R, m_fGlowsSize), f, 70.0f);
        FieldDefault(s, "fog_color", QV_OFFSET(R, m_tFogColor), color, CQvEColor(0.0f, 0.0f, 0.0f, 0.0f));
        FieldDefault(s, "fog_min_dist", QV_OFFSET(R, m_fFogMinDist), f, 20.0f);
        FieldDefault(s, "fog_max_dist", QV_OFFSET(R, m_fFogMaxDist), f, 100.0f);
        FieldDefault(s, "shadow_maps", QV_OFFSET(R, m_bShadowMaps), CQvEPropertyBool::Instance(), false);
        FieldDefault(s, "contrast", QV_OFFSET(R, m_fContrast), f, 0.0f);
        FieldDefault(s, "gray_scale", QV_OFFSET(R, m_fGrayScale), f, 0.0f);
        FieldDefault(s, "snow", QV_OFFSET(R, m_fSnow), f, 0.0f);
        FieldDefault(s, "rain", QV_OFFSET(R, m_fRain), f, 0.0f);
        FieldDefault(s, "drops_amount", QV_OFFSET(R, m_fDropsAmount), f, 0.0f);
        FieldDefault(s, "drops_size_min", QV_OFFSET(R, m_fDropsSizeMin), f, 0.025f);
        FieldDefault(s, "drops_size_max", QV_OFFSET(R, m_fDropsSizeMax), f, 0.0375f);
        FieldDefault(s, "drops_refraction", QV_OFFSET(R, m_fDropsRefraction), f, 0.025f);
        FieldDefault(s, "color_ball", QV_OFFSET(R, m_tColorBall), color, CQvEColor(0.75f, 0.75f, 0.75f, 1.0f));
        Field(s, "weather_icon", QV_OFFSET(R, m_WeatherIcon), CQvEPropertyString::Instance());
        ButtonField(s, "activate", FirstUseButton(s_pActivate, "activate", "activate", &ActivateLightParams));
    });
}

CQvEPropertyStruct* BuildBootsDescription()
{
    static CQvEPropertyStruct* s_pBoots = nullptr;
    return FirstUseStruct(s_pBoots, "boots", [](CQvEPropertyStruct* s) {
        typedef CQvnParams::Boots R;
        // The record holds the colour first; files list the probability first.
        FieldDefault(s, "probability", QV_OFFSET(R, m_fProbability), CQvEPropertyFloat::Instance(), 1.0f);
        FieldDefault(s, "color", QV_OFFSET(R, m_tColor), BuildColorDescription(), kWhite);
    });
}

CQvEPropertyStruct* BuildQvnParamsStruct()
{
    typedef CQvnParams R;
    CQvEPropertyStruct* s = new CQvEPropertyStruct("qvn_params");
    auto strings = ArrayOf<CQvEString>(CQvEPropertyString::Instance());
    Field(s, "light_params", QV_OFFSET(R, m_arrLightParams), ArrayOf<R::LightParams>(BuildLightParamsDescription()));
    Field(s, "crowd_characters", QV_OFFSET(R, m_arrCrowdCharacters), strings);
    Field(s, "crowd_characters_players", QV_OFFSET(R, m_arrCrowdCharactersPlayers), strings);
    FieldDefault(s, "shader_mode", QV_OFFSET(R, m_uShaderMode), FindAs<CQvEPropertyEnum<uint32_t>>("enum_shader_debug"),
                 uint32_t(0));
    FieldDefault(s, "camera_x", QV_OFFSET(R, m_fCameraX), CQvEPropertyFloat::Instance(), 50.0f);
    FieldDefault(s, "camera_y", QV_OFFSET(R, m_fCameraY), CQvEPropertyFloat::Instance(), 29.0f);
    Field(s, "boots", QV_OFFSET(R, m_arrBoots), ArrayOf<R::Boots>(BuildBootsDescription()));
    return s;
}

CQvEPropertyStruct* BuildStadiumParamsStruct()
{
    typedef CQvnStadiumParams R;
    CQvEPropertyStruct* s = new CQvEPropertyStruct("stadium_params");
    auto cameras = ArrayOf<R::Camera>(BuildStadiumCameraDescription());
    auto lights = ArrayOf<R::LightDir>(BuildStadiumLightDescription());
    auto* color = BuildColorDescription();
    CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
    Field(s, "cameras_info", QV_OFFSET(R, m_arrCamerasInfo), cameras);
    Field(s, "cameras_build", QV_OFFSET(R, m_arrCamerasBuild), cameras);
    Field(s, "lights_dir_info", QV_OFFSET(R, m_arrLightsDirInfo), lights);
    Field(s, "light_ambient_info", QV_OFFSET(R, m_tLightAmbientInfo), color);
    Field(s, "fog_dist_min_info", QV_OFFSET(R, m_fFogDistMinInfo), f);
    Field(s, "fog_dist_max_info", QV_OFFSET(R, m_fFogDistMaxInfo), f);
    Field(s, "fog_color_info", QV_OFFSET(R, m_tFogColorInfo), color);
    Field(s, "lights_dir_build", QV_OFFSET(R, m_arrLightsDirBuild), lights);
    Field(s, "light_ambient_build", QV_OFFSET(R, m_tLightAmbientBuild), color);
    Field(s, "dof_blur", QV_OFFSET(R, m_fDofBlur), f);
    return s;
}

CQvEPropertyStruct* BuildIntroCamerasStruct()
{
    CQvEPropertyStruct* s = new CQvEPropertyStruct("intro_cameras");
    Field(s, "cameras", QV_OFFSET(CQvnIntroCameras, m_arrCameras),
          ArrayOf<CQvnIntroCameras::Camera>(BuildIntroCamerasCameraDescription()));
    return s;
}

CQvEPropertyStruct* BuildPlayerPositioningStruct()
{
    typedef CQvnPlayerPositioning R;
    static CQvEPropertyStruct* s_pPos = nullptr;
    static CQvEPropertyStruct* s_pArray = nullptr;
    static CQvEPropertyStruct* s_pScheme = nullptr;
    typedef CQvEPropertyArray2D<R::ArrayPositions> Grid;
    static Grid* s_pGrid = nullptr;
    FirstUseStruct(s_pPos, "player_positioning_pos", [](CQvEPropertyStruct* p) {
        const CQvEVector2 zero(0.0f, 0.0f);
        FieldDefault(p, "attack", QV_OFFSET(R::Pos, m_vAttack), BuildVector2Description(), zero);
        FieldDefault(p, "defense", QV_OFFSET(R::Pos, m_vDefense), BuildVector2Description(), zero);
        p->SetCompact(true);
    });
    CQvEPropertyStruct* positions = FirstUseStruct(s_pArray, "array_player_positioning_pos", [](CQvEPropertyStruct* a) {
        for (int i = 0; i < R::ArrayPositions::PLAYERS; ++i)
        {
            CQvEString name = CQvEString::FromFormat("player_%d", i);
            Field(a, name.c_str(),
                  qvcatalog::Element(QV_OFFSET(R::ArrayPositions, m_arrPlayers), static_cast<size_t>(i)), s_pPos);
        }
        a->SetCompact(true);
    });
    CQvEString gridName = CQvEString::FromFormat("array2d<%s>", positions->GetName());
    Grid* grid = FirstUse(s_pGrid, gridName.c_str(), [positions] { return new Grid(positions); });
    CQvEPropertyStruct* scheme = FirstUse(s_pScheme, "player_positioning_scheme", [grid] {
        CQvEPropertyStruct* sc = new CQvEPropertyStruct("player_positioning_scheme");
        FieldDefault(sc, "name", QV_OFFSET(R::Scheme, m_Name), CQvEPropertyString::Instance(), CQvEString());
        Field(sc, "positioning", QV_OFFSET(R::Scheme, m_tPositioning), grid);
        return sc;
    });
    CQvEPropertyStruct* s = new CQvEPropertyStruct("player_positioning");
    Field(s, "positioning", QV_OFFSET(R, m_arrPositioning), ArrayOf<R::Scheme>(scheme));
    return s;
}

// The selected lens flares take random values, as one undo step.
void RandomLensFlare()
{
    CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
    if (!editor)
        return;
    auto* group = new CQvEObjectEditorCommandMultiple;
    for (CQvEGenericObject* object : editor->m_arrSelection)
    {
        auto* flare =
            object && object->m_iType == CLensFlareDesc::s_iType ? static_cast<CLensFlareDesc*>(object) : nullptr;
        if (!flare)
            continue;
        auto* modify = new CQvEObjectEditorCommandModify(flare);
        flare->Randomize();
        const CQvEObjectEditorCommandModify after(flare);
        modify->m_tAfter = after.m_tAfter;
        group->Add(modify);
    }
    if (group->m_arrCommands.count == 0)
    {
        delete group;
        return;
    }
    CQvEObjectEditor::AddCommand(group);
    editor->RefreshSelection();
}

void AddLensFlareDescFields(CQvEObjectDesc* record)
{
    typedef CLensFlareDesc R;
    static CQvEPropertyStruct* s_pLens = nullptr;
    static CQvEPropertyStruct* s_pBitmap = nullptr;
    static CQvEProperty* s_pRandom = nullptr;
    CQvEPropertyStruct* lens = FirstUseStruct(s_pLens, "lens_flare_lens", [](CQvEPropertyStruct* s) {
        Field(s, "bitmap_name", QV_OFFSET(R::Lens, m_BitmapName), CQvEPropertyString::Instance());
        FieldDefault(s, "pos", QV_OFFSET(R::Lens, m_fPos), CQvEPropertyFloat::Instance(), 1.0f);
        FieldDefault(s, "scale", QV_OFFSET(R::Lens, m_fScale), CQvEPropertyFloat::Instance(), 1.0f);
        FieldDefault(s, "color", QV_OFFSET(R::Lens, m_tColor), BuildColorDescription(), kWhite);
        s->SetLabelField("bitmap_name");
    });
    CQvEPropertyStruct* bitmap = FirstUseStruct(s_pBitmap, "lens_flare_bitmap", [](CQvEPropertyStruct* s) {
        Field(s, "name", QV_OFFSET(R::Bitmap, m_Name), CQvEPropertyString::Instance());
        FieldDefault(s, "coords", QV_OFFSET(R::Bitmap, m_tCoords), BuildBox2Description(),
                     CQvEBox2(0.0f, 0.0f, 1.0f, 1.0f));
        s->SetLabelField("name");
    });
    CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
    auto* color = BuildColorDescription();
    Field(record, "texture", QV_OFFSET(R, m_tTexture), CQvEPropertyTexture::Instance());
    Field(record, "bitmaps", QV_OFFSET(R, m_arrBitmaps), ArrayOf<R::Bitmap>(bitmap));
    Field(record, "lenses", QV_OFFSET(R, m_arrLenses), ArrayOf<R::Lens>(lens));
    FieldDefault(record, "min_dist", QV_OFFSET(R, m_fMinDist), f, 50.0f);
    FieldDefault(record, "max_dist", QV_OFFSET(R, m_fMaxDist), f, 100.0f);
    FieldDefault(record, "lens_from", QV_OFFSET(R, m_fLensFrom), f, 0.5f);
    FieldDefault(record, "lens_color", QV_OFFSET(R, m_tLensColor), color, kWhite);
    FieldDefault(record, "filter_from", QV_OFFSET(R, m_fFilterFrom), f, 0.5f);
    FieldDefault(record, "filter_alpha", QV_OFFSET(R, m_fFilterAlpha), f, 1.0f);
    FieldDefault(record, "filter_color", QV_OFFSET(R, m_tFilterColor), color, kWhite);
    ButtonField(record, "random", FirstUseButton(s_pRandom, "random", "random", &RandomLensFlare));
}

void AddTexCoordShaderFields(CQvEObjectDesc* record)
{
    typedef CTexCoordShader R;
    CQvEVector2Array function;
    function.Append(CQvEVector2(0.0f, 0.0f));
    CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
    Field(record, "shader", QV_OFFSET(R, m_tShader), ResourceOf(CQvEShaderResource::s_iType));
    FieldDefault(record, "constant", QV_OFFSET(R, m_iConstant), CQvEPropertyInt::Instance(), int32_t(0));
    FieldDefault(record, "function", QV_OFFSET(R, m_tFunction), BuildFunctionDescription(), function);
    FieldDefault(record, "step", QV_OFFSET(R, m_bStep), CQvEPropertyBool::Instance(), false);
    FieldDefault(record, "global_speed", QV_OFFSET(R, m_fGlobalSpeed), f, 1.0f);
    FieldDefault(record, "global_delay", QV_OFFSET(R, m_fGlobalDelay), f, 0.0f);
}

void AddCommentsParamsFields(CQvEObjectDesc* record)
{
    typedef CCommentsParams R;
    CQvEPropertyStruct* params = BuildCommentParamsDescription();
    CCommentsParams::CommentParams def;
    def.m_iPriority = 1;
    Field(record, "params", QV_OFFSET(R, m_arrParams), ArrayOf<R::CommentParams>(params));
    FieldDefault(record, "default", QV_OFFSET(R, m_tDefault), params, def);
}

} // namespace

CQvnProperties::CQvnProperties()
{
    // The game's option keys follow the engine's in config.txt.
    AddGameConfigKeys(BuildConfigStruct());

    RegisterType<CQvnConsoleManager>("console", 0x23052, 0, 1.0f);
    int matchReplay = RegisterType<CQvnMatchReplay>("match_replay", 0x3012, 0, 1.0f);
    int vignette = RegisterType<CQvnVignette>("vignette", 0x1012, 0, 1.0f);
    RegisterType<CQvBall>("balon", 0x1010, 0, 1.0f);
    RegisterType<CQvCampModel>("campo", 0x1010, 0, 1.0f);
    RegisterType<CQvGoalModel>("porteria", 0x1010, 0, 1.0f);
    RegisterType<CQvStadiumModel>("estadio", 0x1010, 0, 1.0f);
    RegisterType<CQvSoccerPlayerModel>("soccer_player_obj", 0x1010, 0, 1.0f);
    RegisterType<CQvCrowd>("crowd", 0x1010, 0, 1.0f);

    CQvEObjectDesc* lightDir = GetType(RegisterType<CLightDir>("light_dir", 0x810, 0, 1.0f));
    FieldDefault(lightDir, "yaw", QV_OFFSET(CLightDir, m_fYaw), CQvEPropertyFloat::Instance(), -1.5707964f);
    FieldDefault(lightDir, "pitch", QV_OFFSET(CLightDir, m_fPitch), CQvEPropertyFloat::Instance(), -0.7853982f);
    FieldDefault(lightDir, "color", QV_OFFSET(CLightDir, m_tColor), BuildColorDescription(), kWhite);
    FieldDefault(lightDir, "solar", QV_OFFSET(CLightDir, m_bSolar), CQvEPropertyBool::Instance(), true);
    FieldDefault(lightDir, "turn", QV_OFFSET(CLightDir, m_bTurn), CQvEPropertyBool::Instance(), false);

    CQvEObjectDesc* lightAmbient = GetType(RegisterType<CLightAmbient>("light_ambient", 0x810, 0, 1.0f));
    FieldDefault(lightAmbient, "color", QV_OFFSET(CLightAmbient, m_tColor), BuildColorDescription(),
                 CQvEColor(0.3f, 0.3f, 0.3f, 1.0f), QVE_FIELD_HIDDEN);

    const int positioning = RegisterTypeFromStruct<CQvnPlayerPositioning>(&BuildPlayerPositioningStruct, 0x12, 0, 1.0f);
    // A new positioning object offers the default schemes until its file is read.
    GetType(positioning)->m_pObjectCallback = [](CQvEGenericObject* object) { object->ReInit(); };
    int cameraFilter = RegisterType<CCameraFilter>("qvn_camera_filter", 0x52, 0, 1.0f);
    int nightShadows = RegisterType<CNightShadows>("night_shadows", 0x12, 0, 1.0f);
    int fieldShields = RegisterType<CFieldShields>("field_shields", 0x12, 0, 1.0f);
    int params = RegisterTypeFromStruct<CQvnParams>(&BuildQvnParamsStruct, 0x42, 0, 1.0f);
    RegisterTypeFromStruct<CQvnStadiumParams>(&BuildStadiumParamsStruct, 0x42, 0, 1.0f);
    RegisterTypeFromStruct<CQvnIntroCameras>(&BuildIntroCamerasStruct, 0x2, 0, 1.0f);
    int advertising = RegisterType<CAdvertisingTexture>("advertising_texture", 0x2, 0, 1.0f);
    AddLensFlareDescFields(GetType(RegisterType<CLensFlareDesc>("lens_flare_desc", 0x100, 0, 1.0f)));
    int lensFlareInstance = RegisterType<CLensFlareInstance>("lens_flare_instance", 0x10, 0, 1.0f);
    AddTexCoordShaderFields(GetType(RegisterType<CTexCoordShader>("tex_coord_shader", 0x100, 0, 1.0f)));
    AddCommentsParamsFields(GetType(RegisterType<CCommentsParams>("comments_params", 0x2, 0, 1.0f)));

    // The players are none of these: they draw with the scene's visible objects, inside the camera filter's
    // capture.
    const int special[] = {nightShadows,      fieldShields, params,      CQvEImageBasedAntiAliasing::s_iType,
                           lensFlareInstance, vignette,     advertising, cameraFilter,
                           matchReplay};
    for (int type : special)
        m_arrSpecialObjectTypes.Append(static_cast<uint32_t>(type));

    // A sound sub-effect that does not state its range is heard everywhere.
    int sound = m_tSubEffect.FindClass("sound");
    if (sound >= 0)
    {
        CQvEPropertyStruct* soundClass = m_tSubEffect.kinds[static_cast<uint32_t>(sound)];
        CQvEPropertyInstance* distMax = nullptr;
        if (soundClass->FindField("dist_max", &distMax))
        {
            const float largest = FLT_MAX;
            distMax->m_Default.Clear();
            distMax->m_pProperty->ToValue(distMax->m_Default, &largest);
        }
    }
}

CQvnProperties::~CQvnProperties() = default;
