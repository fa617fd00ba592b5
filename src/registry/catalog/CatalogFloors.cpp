// Level vocabulary: the tile floor with its parameters and wall styles, the
// test object, animation lists and morphable models.
#include <cfloat>

#include "registry/catalog/Catalog.h"

#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorParams.h"
#include "editor/floor/QvEWallStyle.h"
#include "effects/QvEEffectResource.h"
#include "registry/QvEProperties.h"
#include "scene/QvEAnimListResource.h"
#include "scene/QvEGrafTest.h"
#include "scene/model/QvEMorphableModel.h"

using namespace qvcatalog;

namespace {

typedef CQvEAnimListResource AL;

const EnumMember kBodyPositions[] = {
    {0, "body"}, {2, "left_weapon"}, {1, "right_weapon"}, {3, "bone"}, {4, "floor"},
};

CQvEPropertyStruct* BuildAuxAnimDescription()
{
    static CQvEPropertyStruct* s_pAuxAnim = nullptr;
    return FirstUseStruct(s_pAuxAnim, "aux_anim", [](CQvEPropertyStruct* s) {
        CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
        Field(s, "anim_name", QV_OFFSET(AL::AuxAnim, m_AnimName), FindAs<CQvEPropertyFileNameExtension>("file<qva>"));
        FieldDefault(s, "blend_param", QV_OFFSET(AL::AuxAnim, m_vBlendParam), CQvEPropertyVector3::Instance(),
                     CQvEVector3(FLT_MAX, FLT_MAX, FLT_MAX));
        FieldDefault(s, "loop_delay", QV_OFFSET(AL::AuxAnim, m_fLoopDelay), f, 0.0f);
        FieldDefault(s, "loop_times", QV_OFFSET(AL::AuxAnim, m_fLoopTimes), f, 1.0f);
    });
}

CQvEPropertyStruct* BuildAnimEventDescription()
{
    static CQvEPropertyStruct* s_pAnimEvent = nullptr;
    return FirstUseStruct(s_pAnimEvent, "anim_event", [](CQvEPropertyStruct* s) {
        static CQvEPropertyEnum<unsigned char>* s_pBodyPosition = nullptr;
        auto* bodyPosition = FirstUseEnum(s_pBodyPosition, "body_position", kBodyPositions);
        Field(s, "name", QV_OFFSET(AL::AnimEvent, m_Name), CQvEPropertyString::Instance());
        Field(s, "time", QV_OFFSET(AL::AnimEvent, m_fTime), CQvEPropertyFloat::Instance());
        FieldDefault(s, "position", QV_OFFSET(AL::AnimEvent, m_uPosition), bodyPosition,
                     uint8_t(AL::BODY_POSITION_RIGHT_WEAPON));
        FieldDefault(s, "bone", QV_OFFSET(AL::AnimEvent, m_iBone), CQvEPropertyInt::Instance(), int32_t(0));
        FieldDefault(s, "num_instances", QV_OFFSET(AL::AnimEvent, m_iNumInstances), CQvEPropertyInt::Instance(),
                     int32_t(1));
        FieldDefault(s, "factor", QV_OFFSET(AL::AnimEvent, m_fFactor), CQvEPropertyFloat::Instance(), 1.0f);
        s->SetCompact(true);
    });
}

CQvEPropertyStruct* BuildAnimDescription()
{
    static CQvEPropertyStruct* s_pAnim = nullptr;
    return FirstUseStruct(s_pAnim, "anim", [](CQvEPropertyStruct* s) {
        typedef AL::Anim R;
        CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
        CQvEPropertyBool* b = CQvEPropertyBool::Instance();
        auto strings = ArrayOf<CQvEString>(CQvEPropertyString::Instance());
        Field(s, "filename", QV_OFFSET(R, m_Filename), FindAs<CQvEPropertyFileNameExtension>("file<qva>"));
        Field(s, "aux_anims", QV_OFFSET(R, m_arrAuxAnims), ArrayOf<AL::AuxAnim>(BuildAuxAnimDescription()));
        Field(s, "events", QV_OFFSET(R, m_arrEvents), ArrayOf<AL::AnimEvent>(BuildAnimEventDescription()));
        Field(s, "labels", QV_OFFSET(R, m_arrLabels), strings);
        Field(s, "coordinations", QV_OFFSET(R, m_arrCoordinations), strings);
        FieldDefault(s, "speed_factor", QV_OFFSET(R, m_fSpeedFactor), f, 1.0f);
        FieldDefault(s, "move_factor", QV_OFFSET(R, m_fMoveFactor), f, 1.0f);
        FieldDefault(s, "add_translation", QV_OFFSET(R, m_vAddTranslation), CQvEPropertyVector3::Instance(),
                     CQvEVector3(0.0f, 0.0f, 0.0f));
        FieldDefault(s, "can_fly", QV_OFFSET(R, m_bCanFly), b, false);
        FieldDefault(s, "can_jump", QV_OFFSET(R, m_bCanJump), b, false);
        FieldDefault(s, "no_sink_in_ground", QV_OFFSET(R, m_bNoSinkInGround), b, false);
        FieldDefault(s, "move_bone0_yaw_to_global", QV_OFFSET(R, m_bMoveBone0YawToGlobal), b, false);
        FieldDefault(s, "force_loop", QV_OFFSET(R, m_bForceLoop), b, false);
        FieldDefault(s, "force_no_loop", QV_OFFSET(R, m_bForceNoLoop), b, false);
        FieldDefault(s, "max_move_on_play_with_event", QV_OFFSET(R, m_fMaxMoveOnPlayWithEvent), f, 5.0f);
        FieldDefault(s, "play_with_event_only_downwards", QV_OFFSET(R, m_bPlayWithEventOnlyDownwards), b, false);
        FieldDefault(s, "start_time", QV_OFFSET(R, m_fStartTime), f, 0.0f);
        FieldDefault(s, "end_time", QV_OFFSET(R, m_fEndTime), f, 0.0f);
        s->SetLabelField("labels");
        s->m_pPostRead = &CallAfterRead<R, &R::BuildLookup>;
    });
}

CQvEPropertyStruct* BuildAnimTransitionDescription()
{
    static CQvEPropertyStruct* s_pTransition = nullptr;
    return FirstUseStruct(s_pTransition, "anim_transition", [](CQvEPropertyStruct* s) {
        typedef AL::AnimTransition R;
        auto strings = ArrayOf<CQvEString>(CQvEPropertyString::Instance());
        Field(s, "transition", QV_OFFSET(R, m_arrTransition), strings);
        Field(s, "from", QV_OFFSET(R, m_arrFrom), strings);
        Field(s, "to", QV_OFFSET(R, m_arrTo), strings);
        s->m_pPostRead = &CallAfterRead<R, &R::BuildLookup>;
    });
}

} // namespace

void AddGrafTestFields(CQvEProperties& r, CQvEObjectDesc* record)
{
    typedef CQvEGrafTest R;
    CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
    FieldDefault(record, "pos_initial", QV_OFFSET(R, m_vPosInitial), CQvEPropertyVector3::Instance(),
                 CQvEVector3(0.0f, 0.0f, 0.0f));
    Field(record, "qom", QV_OFFSET(R, m_Qom), &r.m_tFileQom);
    Field(record, "qva", QV_OFFSET(R, m_Qva), &r.m_tFileQva);
    FieldDefault(record, "qva_speed", QV_OFFSET(R, m_fQvaSpeed), f, 1.0f);
    FieldDefault(record, "qva_time", QV_OFFSET(R, m_fQvaTime), f, 0.0f);
    FieldDefault(record, "rot_speed", QV_OFFSET(R, m_fRotSpeed), f, 0.0f);
    FieldDefault(record, "yaw", QV_OFFSET(R, m_fYaw), &r.m_tYaw, 0.0f);
    FieldDefault(record, "show_anim_time", QV_OFFSET(R, m_bShowAnimTime), CQvEPropertyBool::Instance(), false);
    Field(record, "parent", QV_OFFSET(R, m_Parent), &r.m_tGrafTestName);
    FieldDefault(record, "parent_child", QV_OFFSET(R, m_ParentChild), CQvEPropertyString::Instance(),
                 CQvEString("D_MANO_DERECHA"));
    FieldDefault(record, "parent_bone", QV_OFFSET(R, m_iParentBone), CQvEPropertyInt::Instance(), int32_t(-1));
    ButtonField(record, "relativize", &r.m_tButtonRelativize);
    ButtonField(record, "megaparty", &r.m_tButtonMegaparty);
    record->SetLabelField("qom");
}

CQvEPropertyStruct* BuildAnimListStruct()
{
    CQvEPropertyStruct* s = new CQvEPropertyStruct("anim_list");
    Field(s, "anims", QV_OFFSET(AL, m_arrAnims), ArrayOf<AL::Anim>(BuildAnimDescription()));
    Field(s, "transitions", QV_OFFSET(AL, m_arrTransitions),
          ArrayOf<AL::AnimTransition>(BuildAnimTransitionDescription()));
    Field(s, "radius", QV_OFFSET(AL, m_fRadius), CQvEPropertyFloat::Instance());
    return s;
}

void AddWallStyleFields(CQvEProperties& r, CQvEObjectDesc* record)
{
    typedef CQvEWallStyle R;
    Field(record, "models", QV_OFFSET(R, m_arrModels), &r.m_tArrayFileQom);
    Field(record, "joints", QV_OFFSET(R, m_arrJoints), &r.m_tArrayFileQom);
    Field(record, "pit_texture", QV_OFFSET(R, m_tPitTexture), CQvEPropertyTexture::Instance());
    Field(record, "pit_normal", QV_OFFSET(R, m_tPitNormal), CQvEPropertyTexture::Instance());
    FieldDefault(record, "natural", QV_OFFSET(R, m_bNatural), CQvEPropertyBool::Instance(), false);
    Field(record, "prop_desc", QV_OFFSET(R, m_PropDesc), CQvEPropertyString::Instance());
    FieldDefault(record, "noise", QV_OFFSET(R, m_fNoise), CQvEPropertyFloat::Instance(), 0.0f);
}

void AddFloorParamsFields(CQvEProperties&, CQvEObjectDesc* record)
{
    typedef CQvEFloorParams R;
    static CQvEPropertyStruct* s_pTexture = nullptr;
    CQvEPropertyStruct* texture = FirstUseStruct(s_pTexture, "floor_texture", [](CQvEPropertyStruct* s) {
        typedef R::FloorTexture T;
        CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
        CQvEPropertyBool* b = CQvEPropertyBool::Instance();
        Field(s, "name", QV_OFFSET(T, m_Name), CQvEPropertyString::Instance());
        Field(s, "tex", QV_OFFSET(T, m_tTex), CQvEPropertyTexture::Instance());
        Field(s, "tex_normal", QV_OFFSET(T, m_tTexNormal), CQvEPropertyTexture::Instance());
        FieldDefault(s, "color", QV_OFFSET(T, m_tColor), BuildColorDescription(), CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
        FieldDefault(s, "depth", QV_OFFSET(T, m_fDepth), f, 1.0f);
        FieldDefault(s, "specular", QV_OFFSET(T, m_fSpecular), f, 0.0f);
        Field(s, "effects", QV_OFFSET(T, m_arrEffects),
              ArrayOf<CQvEResourcePtr>(ResourceOf(CQvEEffectResource::s_iType)));
        Field(s, "qoms", QV_OFFSET(T, m_arrQoms), FindAs<CQvEPropertyArray>("array<file<qom>>"));
        Field(s, "hole_qom", QV_OFFSET(T, m_HoleQom), FindAs<CQvEPropertyFileNameExtension>("file<qom>"));
        FieldDefault(s, "is_add", QV_OFFSET(T, m_bIsAdd), b, false);
        FieldDefault(s, "diggable", QV_OFFSET(T, m_bDiggable), b, true);
        FieldDefault(s, "tex_add", QV_OFFSET(T, m_iTexAdd), CQvEPropertyInt::Instance(), int32_t(0));
    });
    CQvEPropertyInt* i = CQvEPropertyInt::Instance();
    CQvEPropertyBool* b = CQvEPropertyBool::Instance();
    auto* resourceFx = ResourceOf(CQvEEffectResource::s_iType);
    Field(record, "texs", QV_OFFSET(R, m_arrTexs), ArrayOf<R::FloorTexture>(texture));
    Field(record, "tex_outer", QV_OFFSET(R, m_tTexOuter), CQvEPropertyTexture::Instance());
    Field(record, "tex_outer_normal", QV_OFFSET(R, m_tTexOuterNormal), CQvEPropertyTexture::Instance());
    Field(record, "tex_mask", QV_OFFSET(R, m_tTexMask), CQvEPropertyTexture::Instance());
    FieldDefault(record, "floor_pit", QV_OFFSET(R, m_iFloorPit), i, int32_t(-1));
    FieldDefault(record, "floor_lava", QV_OFFSET(R, m_iFloorLava), i, int32_t(-1));
    FieldDefault(record, "floor_oil", QV_OFFSET(R, m_iFloorOil), i, int32_t(2));
    FieldDefault(record, "floor_default", QV_OFFSET(R, m_iFloorDefault), i, int32_t(0));
    FieldDefault(record, "wall_default", QV_OFFSET(R, m_iWallDefault), i, int32_t(0));
    FieldDefault(record, "wall_natural_default", QV_OFFSET(R, m_iWallNaturalDefault), i, int32_t(0));
    FieldDefault(record, "lava_glow", QV_OFFSET(R, m_bLavaGlow), b, false);
    FieldDefault(record, "auto_square", QV_OFFSET(R, m_bAutoSquare), b, false);
    Field(record, "small_splash", QV_OFFSET(R, m_tSmallSplash), resourceFx);
    Field(record, "medium_splash", QV_OFFSET(R, m_tMediumSplash), resourceFx);
    Field(record, "large_splash", QV_OFFSET(R, m_tLargeSplash), resourceFx);
}

void AddFloorFields(CQvEProperties& r, CQvEObjectDesc* record)
{
    typedef CQvEFloor R;
    static CQvEPropertyArray2D<CQvEFloorTile>* s_pGrid = nullptr;
    auto* grid = FirstUse(s_pGrid, "array2d<int>",
                          [] { return new CQvEPropertyArray2D<CQvEFloorTile>(CQvEPropertyInt::Instance()); });
    CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
    CQvEPropertyBool* b = CQvEPropertyBool::Instance();
    CQvEPropertyString* str = CQvEPropertyString::Instance();
    const uint32_t hidden = QVE_FIELD_HIDDEN;
    Field(record, "from", QV_OFFSET(R, m_vFrom), BuildVector2Description(), QVE_FIELD_NO_SCENE_STATE);
    Field(record, "tile_size", QV_OFFSET(R, m_vTileSize), BuildVector2Description(), QVE_FIELD_NO_SCENE_STATE);
    Field(record, "tiles_aux", QV_OFFSET(R, m_tTilesAux), grid, QVE_FIELD_NO_SCENE_STATE | QVE_FIELD_NO_UNDO);
    Field(record, "tiles", QV_OFFSET(R, m_tTiles), grid, QVE_FIELD_NO_SCENE_STATE | QVE_FIELD_NO_UNDO);
    FieldDefault(record, "wall_height", QV_OFFSET(R, m_fWallHeight), f, 5.0f, hidden);
    FieldDefault(record, "section_size", QV_OFFSET(R, m_iSectionSize), CQvEPropertyInt::Instance(), int32_t(32),
                 hidden);
    FieldDefault(record, "default_mood", QV_OFFSET(R, m_DefaultMood), str, CQvEString("tension"), hidden);
    FieldDefault(record, "default_action", QV_OFFSET(R, m_DefaultAction), str, CQvEString("action"), hidden);
    FieldDefault(record, "render_pits", QV_OFFSET(R, m_bRenderPits), b, true, hidden);
    FieldDefault(record, "quicksand_speed", QV_OFFSET(R, m_fQuicksandSpeed), f, 0.5f, hidden);
    FieldDefault(record, "lava_emissive_factor", QV_OFFSET(R, m_fLavaEmissiveFactor), f, -0.1f, hidden);
    FieldDefault(record, "version", QV_OFFSET(R, m_iVersion), CQvEPropertyInt::Instance(), int32_t(0), hidden);
    Field(record, "area_hidden", QV_OFFSET(R, m_tAreaHidden), BuildFloorAreaDescription(), hidden);
    ButtonField(record, "crear_suelo", &r.m_tButtonCreateFloor);
    ButtonField(record, "borrar_suelo", &r.m_tButtonRemoveFloor);
    ButtonField(record, "selecciona_objetos", &r.m_tComboSelectObjects);
    ButtonField(record, "ocultar_suelo", &r.m_tButtonHideFloor, hidden);
    ButtonField(record, "desocultar_suelo", &r.m_tButtonUnhideFloor, hidden);
    FieldDefault(record, "tiles_floor_tex", QV_OFFSET(R, m_uTilesFloorTex), &r.m_tFloorTexture, uint32_t(0));
    FieldDefault(record, "tiles_wall_style", QV_OFFSET(R, m_uTilesWallStyle), &r.m_tWallStyle, uint32_t(0));
    FieldDefault(record, "tiles_height", QV_OFFSET(R, m_fTilesHeight), f, 0.0f);
    FieldDefault(record, "tiles_lit", QV_OFFSET(R, m_bTilesLit), b, false);
    FieldDefault(record, "tiles_quicksand", QV_OFFSET(R, m_bTilesQuicksand), b, false);
    ButtonField(record, "floor_pit", &r.m_tButtonFloorPit);
    ButtonField(record, "floor_lava", &r.m_tButtonFloorLava);
    ButtonField(record, "change_height", &r.m_tButtonChangeHeight);
    ButtonField(record, "copy_floor", &r.m_tButtonCopyFloor);
}

void AddMorphableModelFields(CQvEProperties& r, CQvEObjectDesc* record)
{
    typedef CQvEMorphableModel R;
    static CQvEPropertyStruct* s_pPiece = nullptr;
    static CQvEPropertyStruct* s_pCloth = nullptr;
    CQvEPropertyStruct* piece = FirstUseStruct(s_pPiece, "morphable_piece", [](CQvEPropertyStruct* s) {
        Field(s, "piece_name", QV_OFFSET(R::Piece, m_PieceName), CQvEPropertyString::Instance());
        Field(s, "models", QV_OFFSET(R::Piece, m_arrModels), FindAs<CQvEPropertyArray>("array<file<qom>>"));
    });
    CQvEPropertyStruct* cloth = FirstUseStruct(s_pCloth, "morphable_cloth", [](CQvEPropertyStruct* s) {
        Field(s, "cloth_name", QV_OFFSET(R::Cloth, m_ClothName), CQvEPropertyString::Instance());
        Field(s, "category", QV_OFFSET(R::Cloth, m_Category), CQvEPropertyString::Instance());
        Field(s, "qom", QV_OFFSET(R::Cloth, m_Qom), FindAs<CQvEPropertyFileNameExtension>("file<qom>"));
        Field(s, "labels", QV_OFFSET(R::Cloth, m_arrLabels), ArrayOf<CQvEString>(CQvEPropertyString::Instance()));
        FieldDefault(s, "head", QV_OFFSET(R::Cloth, m_bHead), CQvEPropertyBool::Instance(), false);
        s->SetLabelField("cloth_name");
    });
    Field(record, "basic_model", QV_OFFSET(R, m_BasicModel), &r.m_tFileQom);
    Field(record, "pieces", QV_OFFSET(R, m_arrPieces), ArrayOf<R::Piece>(piece));
    Field(record, "cloths", QV_OFFSET(R, m_arrCloths), ArrayOf<R::Cloth>(cloth));
}
