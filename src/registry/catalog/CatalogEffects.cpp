// Effects vocabulary: the effect type with the classes of its sub-effect
// list, particle parameters, effect lists, the jukebox and the beam.
#include <cfloat>

#include "registry/catalog/Catalog.h"

#include "audio/QvEJukebox.h"
#include "effects/QvEBeam.h"
#include "effects/QvEEffectResource.h"
#include "effects/QvEFXListResource.h"
#include "effects/QvELightEffect.h"
#include "effects/QvELightnings.h"
#include "effects/QvEParticleParams.h"
#include "effects/QvEParticleSystem.h"
#include "effects/QvEShaderFX.h"
#include "effects/QvEShake.h"
#include "effects/QvESnake.h"
#include "effects/QvESound.h"
#include "registry/QvEProperties.h"
#include "render/shaders/QvEShaderResource.h"

using namespace qvcatalog;

namespace {

const float kPi = 3.1415927f;
const float kHalfPi = 1.5707964f;
const CQvEColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);

const EnumMember kParticleShapes[] = {
    {0, "circle_xz"},       {1, "sphere"},           {2, "floor"},    {3, "object"},
    {4, "object_box"},      {5, "object_box_floor"}, {6, "interest"}, {7, "floor_command"},
    {8, "floor_projected"}, {9, "sphere_retract"},   {10, "ceil"},    {11, "none"},
};

const EnumMember kParticlePaintTypes[] = {
    {0, "alpha"}, {1, "additive"}, {2, "qom_directional"}, {3, "beetle"}, {4, "beetle_group"}, {5, "none"},
};

const EnumMember kTerrainBehaviours[] = {
    {0, "always"},   {1, "on_default"}, {2, "over_water"},   {3, "under_water"},
    {4, "on_water"}, {5, "on_oil"},     {6, "on_quicksand"},
};

// "beetle" is listed before "bounce", each with its own value.
const EnumMember kCollisionTypes[] = {
    {0, "no_collide"}, {1, "project"}, {3, "beetle"}, {2, "bounce"}, {4, "end"},
};

const EnumMember kLightningsTypes[] = {
    {0, "expansive"},
    {1, "impansive"},
    {2, "object"},
};

const EnumMember kInvisibilize[] = {
    {0, "no"},
    {1, "if_cam_filter"},
    {2, "yes"},
};

// The function_ex and color_function_ex fields with their defaults.
template <class R>
int FunctionEx(CQvEPropertyStruct* s, const char* name, TMember<R, CQvEFunctionEx> member, float value, float random)
{
    return FieldDefault(s, name, member, BuildFunctionExDescription(), CQvEFunctionEx(value, random));
}

template <class R>
int ColorFunctionEx(CQvEPropertyStruct* s, const char* name, TMember<R, CQvEColorFunctionEx> member,
                    const CQvEColor& value)
{
    return FieldDefault(s, name, member, BuildColorFunctionExDescription(), CQvEColorFunctionEx(value));
}

void AddParticleSystemFields(CQvEProperties& r, CQvEPropertyStruct* s)
{
    typedef CQvEParticleSystem R;
    CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
    auto* resourceShader = ResourceOf(CQvEShaderResource::s_iType);
    auto* resourceFx = ResourceOf(CQvEEffectResource::s_iType);
    Field(s, "name", QV_OFFSET(R, m_Name), CQvEPropertyString::Instance());
    FieldDefault(s, "start_position", QV_OFFSET(R, m_vStartPosition), CQvEPropertyVector3::Instance(),
                 CQvEVector3(0.0f, 0.0f, 0.0f));
    FieldDefault(s, "start_shape", QV_OFFSET(R, m_uStartShape), &r.m_tParticleShape,
                 uint32_t(R::PARTICLE_SHAPE_SPHERE));
    FunctionEx(s, "start_radius", QV_OFFSET(R, m_tStartRadius), 1.0f, 0.0f);
    FunctionEx(s, "start_vel", QV_OFFSET(R, m_tStartVel), 0.0f, 0.0f);
    FunctionEx(s, "start_yaw", QV_OFFSET(R, m_tStartYaw), 0.0f, kPi);
    FunctionEx(s, "start_pitch", QV_OFFSET(R, m_tStartPitch), 0.0f, kHalfPi);
    FieldDefault(s, "start_number", QV_OFFSET(R, m_iStartNumber), CQvEPropertyInt::Instance(), int32_t(0));
    FieldDefault(s, "gravity", QV_OFFSET(R, m_fGravity), f, 0.0f);
    FieldDefault(s, "friction", QV_OFFSET(R, m_fFriction), f, 1.0f);
    FunctionEx(s, "expansion", QV_OFFSET(R, m_tExpansion), 0.0f, 0.0f);
    FunctionEx(s, "rotation", QV_OFFSET(R, m_tRotation), 0.0f, 0.0f);
    FunctionEx(s, "orbit", QV_OFFSET(R, m_tOrbit), 0.0f, 0.0f);
    FunctionEx(s, "max_part_time", QV_OFFSET(R, m_tMaxPartTime), 1.0f, 0.0f);
    FieldDefault(s, "max_system_time", QV_OFFSET(R, m_fMaxSystemTime), f, 1.0f);
    FieldDefault(s, "loop", QV_OFFSET(R, m_bLoop), CQvEPropertyBool::Instance(), false);
    FunctionEx(s, "frequency", QV_OFFSET(R, m_tFrequency), 1.0f, 0.0f);
    FieldDefault(s, "delay", QV_OFFSET(R, m_fDelay), f, 0.0f);
    Field(s, "image", QV_OFFSET(R, m_Image), &r.m_tParticleImageName);
    FieldDefault(s, "paint_mode", QV_OFFSET(R, m_uPaintMode), &r.m_tParticlePaintType,
                 uint32_t(R::PARTICLE_PAINT_ALPHA));
    CQvEBatchRender* noRenderer = nullptr;
    FieldDefault(s, "batch_render", QV_OFFSET(R, m_pBatchRender), &r.m_tBatchRender, noRenderer);
    FieldDefault(s, "light_modify", QV_OFFSET(R, m_fLightModify), f, 0.05f);
    ColorFunctionEx(s, "color", QV_OFFSET(R, m_tColor), kWhite);
    FunctionEx(s, "color_a", QV_OFFSET(R, m_tColorA), 1.0f, 0.0f);
    FunctionEx(s, "size", QV_OFFSET(R, m_tSize), 0.5f, 0.0f);
    FieldDefault(s, "stretch", QV_OFFSET(R, m_fStretch), f, 0.0f);
    FieldDefault(s, "terrain_behaviour", QV_OFFSET(R, m_uTerrainBehaviour), &r.m_tParticleTerrainBehaviour,
                 uint32_t(0));
    Field(s, "qom", QV_OFFSET(R, m_Qom), &r.m_tFileQom);
    Field(s, "shader", QV_OFFSET(R, m_tShader), resourceShader);
    FieldDefault(s, "collision", QV_OFFSET(R, m_uCollision), &r.m_tParticleCollisionType,
                 uint32_t(R::PARTICLE_COLLISION_NO_COLLIDE));
    Field(s, "subeffect", QV_OFFSET(R, m_tSubeffect), resourceFx);
    FieldDefault(s, "subeffect_prob", QV_OFFSET(R, m_fSubeffectProb), f, 1.0f);
    Field(s, "subeffect_collision", QV_OFFSET(R, m_tSubeffectCollision), resourceFx);
    FieldDefault(s, "probability", QV_OFFSET(R, m_fProbability), f, 1.0f);
    FieldDefault(s, "lod", QV_OFFSET(R, m_bLod), CQvEPropertyBool::Instance(), true);
    FieldDefault(s, "no_remove", QV_OFFSET(R, m_bNoRemove), CQvEPropertyBool::Instance(), false);
    s->SetLabelField("name");
    s->m_pPostRead = &CallAfterRead<R, &R::AfterRead>;
}

void AddSoundFields(CQvEProperties& r, CQvEPropertyStruct* s)
{
    typedef CQvESound R;
    CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
    CQvEPropertyBool* b = CQvEPropertyBool::Instance();
    static CQvEPropertyStruct* s_pSound = nullptr;
    static CQvEPropertyStruct* s_pSoundEvent = nullptr;
    CQvEPropertyStruct* sound = FirstUseStruct(s_pSound, "sound_sound", [](CQvEPropertyStruct* e) {
        Field(e, "name", QV_OFFSET(R::Sound, m_Name), FindAs<CQvEPropertyFileNameExtension>("file<ogg>"));
        FieldDefault(e, "dist_min", QV_OFFSET(R::Sound, m_fDistMin), CQvEPropertyFloat::Instance(), 0.0f);
        FieldDefault(e, "dist_max", QV_OFFSET(R::Sound, m_fDistMax), CQvEPropertyFloat::Instance(), FLT_MAX);
    });
    Field(s, "sounds", QV_OFFSET(R, m_arrSounds), ArrayOf<R::Sound>(sound));
    FieldDefault(s, "2d", QV_OFFSET(R, m_b2D), b, false);
    FieldDefault(s, "loop", QV_OFFSET(R, m_bLoop), b, false);
    FieldDefault(s, "dist_max", QV_OFFSET(R, m_fDistMax), f, 100.0f);
    FunctionEx(s, "gain", QV_OFFSET(R, m_tGain), 1.0f, 0.0f);
    FieldDefault(s, "pitch_min", QV_OFFSET(R, m_fPitchMin), f, 1.0f);
    FieldDefault(s, "pitch_max", QV_OFFSET(R, m_fPitchMax), f, 1.0f);
    FieldDefault(s, "min_period", QV_OFFSET(R, m_fMinPeriod), f, 0.0f);
    FieldDefault(s, "max_instances", QV_OFFSET(R, m_iMaxInstances), CQvEPropertyInt::Instance(), int32_t(10));
    FieldDefault(s, "affected_by_global_pitch", QV_OFFSET(R, m_bAffectedByGlobalPitch), b, true);
    FieldDefault(s, "delay", QV_OFFSET(R, m_fDelay), f, 0.0f);
    FieldDefault(s, "terrain_behaviour", QV_OFFSET(R, m_uTerrainBehaviour), &r.m_tParticleTerrainBehaviour,
                 uint32_t(0));
    FieldDefault(s, "broadcast_event", QV_OFFSET(R, m_bBroadcastEvent), b, false);
    CQvEPropertyStruct* soundEvent = FirstUseStruct(s_pSoundEvent, "sound_event", [](CQvEPropertyStruct* e) {
        FieldDefault(e, "range", QV_OFFSET(R::SoundEvent, m_fRange), CQvEPropertyFloat::Instance(), 1.0f);
        FieldDefault(e, "priority", QV_OFFSET(R::SoundEvent, m_iPriority), CQvEPropertyInt::Instance(), int32_t(1));
    });
    Field(s, "sound_event", QV_OFFSET(R, m_tSoundEvent), soundEvent);
    s->m_pPostRead = &CallAfterRead<R, &R::AfterRead>;
}

void AddShakeFields(CQvEPropertyStruct* s)
{
    typedef CQvEShake R;
    CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
    FieldDefault(s, "max_system_time", QV_OFFSET(R, m_fMaxSystemTime), f, 0.0f);
    FieldDefault(s, "camera_shake", QV_OFFSET(R, m_fCameraShake), f, 0.6f);
    FieldDefault(s, "liquid_perturb", QV_OFFSET(R, m_fLiquidPerturb), f, 0.0f);
    FieldDefault(s, "anim_shake", QV_OFFSET(R, m_fAnimShake), f, 0.0f);
    FieldDefault(s, "physic_impulse", QV_OFFSET(R, m_fPhysicImpulse), f, 0.0f);
    FunctionEx(s, "physic_radius", QV_OFFSET(R, m_tPhysicRadius), 0.0f, 0.0f);
    FieldDefault(s, "bandages_shake", QV_OFFSET(R, m_bBandagesShake), CQvEPropertyBool::Instance(), false);
    s->m_pPostRead = &CallAfterRead<R, &R::AfterRead>;
}

void AddSnakeFields(CQvEPropertyStruct* s)
{
    typedef CQvESnake R;
    CQvEPropertyInt* i = CQvEPropertyInt::Instance();
    FieldDefault(s, "bone_last", QV_OFFSET(R, m_iBoneLast), i, int32_t(0));
    FieldDefault(s, "num_bones", QV_OFFSET(R, m_iNumBones), i, int32_t(0));
    FieldDefault(s, "bone_copy_position_to", QV_OFFSET(R, m_iBoneCopyPositionTo), i, int32_t(-1));
    FieldDefault(s, "bone_copy_position_from", QV_OFFSET(R, m_iBoneCopyPositionFrom), i, int32_t(-1));
    Field(s, "partis_effect", QV_OFFSET(R, m_tPartisEffect), ResourceOf(CQvEEffectResource::s_iType));
}

void AddLightEffectFields(CQvEProperties& r, CQvEPropertyStruct* s)
{
    typedef CQvELightEffect R;
    CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
    FieldDefault(s, "rel_pos", QV_OFFSET(R, m_vRelPos), CQvEPropertyVector3::Instance(), CQvEVector3(0.0f, 0.0f, 0.0f));
    FieldDefault(s, "max_system_time", QV_OFFSET(R, m_fMaxSystemTime), f, 0.6f);
    FieldDefault(s, "loop", QV_OFFSET(R, m_bLoop), CQvEPropertyBool::Instance(), false);
    FunctionEx(s, "color_intensity", QV_OFFSET(R, m_tColorIntensity), 1.0f, 0.0f);
    FunctionEx(s, "range", QV_OFFSET(R, m_tRange), 10.0f, 0.0f);
    ColorFunctionEx(s, "color_rgb", QV_OFFSET(R, m_tColorRGB), kWhite);
    FieldDefault(s, "pos_noise", QV_OFFSET(R, m_fPosNoise), f, 0.0f);
    FieldDefault(s, "flags", QV_OFFSET(R, m_uFlags), &r.m_tFlags8, uint8_t(1));
    s->m_pPostRead = &CallAfterRead<R, &R::AfterRead>;
}

void AddLightningsFields(CQvEProperties& r, CQvEPropertyStruct* s)
{
    typedef CQvELightnings R;
    CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
    FieldDefault(s, "type", QV_OFFSET(R, m_uType), &r.m_tLightningsType, uint32_t(R::LIGHTNINGS_EXPANSIVE));
    FieldDefault(s, "color", QV_OFFSET(R, m_tColor), BuildColorDescription(), CQvEColor(1.0f, 0.66f, 0.0f, 1.0f));
    FunctionEx(s, "dist", QV_OFFSET(R, m_tDist), 10.0f, 0.0f);
    FieldDefault(s, "length", QV_OFFSET(R, m_fLength), f, 5.0f);
    FieldDefault(s, "vel", QV_OFFSET(R, m_fVel), f, 25.0f);
    FieldDefault(s, "scale", QV_OFFSET(R, m_fScale), f, 0.25f);
    FieldDefault(s, "max_system_time", QV_OFFSET(R, m_fMaxSystemTime), f, 1.0f);
    FunctionEx(s, "frequency", QV_OFFSET(R, m_tFrequency), 10.0f, 0.0f);
    FieldDefault(s, "delay", QV_OFFSET(R, m_fDelay), f, 0.0f);
    // Lightnings prepare nothing after a read.
    s->m_pPostRead = [](void*) -> uint32_t { return 0; };
}

void AddShaderFXFields(CQvEProperties& r, CQvEPropertyStruct* s)
{
    typedef CQvEShaderFX R;
    static CQvEPropertyStruct* s_pFloatParam = nullptr;
    static CQvEPropertyStruct* s_pColorParam = nullptr;
    CQvEPropertyStruct* floatParam = FirstUseStruct(s_pFloatParam, "shaderfx_float_param", [](CQvEPropertyStruct* e) {
        Field(e, "name", QV_OFFSET(R::FloatParam, m_Name), CQvEPropertyString::Instance());
        FunctionEx(e, "function", QV_OFFSET(R::FloatParam, m_tFunction), 1.0f, 0.0f);
        e->SetLabelField("name");
    });
    CQvEPropertyStruct* colorParam = FirstUseStruct(s_pColorParam, "shaderfx_color_param", [](CQvEPropertyStruct* e) {
        Field(e, "name", QV_OFFSET(R::ColorParam, m_Name), CQvEPropertyString::Instance());
        ColorFunctionEx(e, "function", QV_OFFSET(R::ColorParam, m_tFunction), kWhite);
        e->SetLabelField("name");
    });
    Field(s, "shader", QV_OFFSET(R, m_tShader), ResourceOf(CQvEShaderResource::s_iType));
    Field(s, "float_params", QV_OFFSET(R, m_arrFloatParams), ArrayOf<R::FloatParam>(floatParam));
    Field(s, "color_params", QV_OFFSET(R, m_arrColorParams), ArrayOf<R::ColorParam>(colorParam));
    FieldDefault(s, "max_system_time", QV_OFFSET(R, m_fMaxSystemTime), CQvEPropertyFloat::Instance(), 0.6f);
    FieldDefault(s, "loop", QV_OFFSET(R, m_bLoop), CQvEPropertyBool::Instance(), false);
    FieldDefault(s, "invisibilize", QV_OFFSET(R, m_uInvisibilize), &r.m_tShaderFXInvisibilize,
                 uint32_t(R::INVISIBILIZE_NO));
    FieldDefault(s, "use_beetles_tex", QV_OFFSET(R, m_bUseBeetlesTex), CQvEPropertyBool::Instance(), false);
    s->m_pPostRead = &CallAfterRead<R, &R::AfterRead>;
}

CQvEPropertyStruct* BuildParticleImageDescription(CQvEProperties& r)
{
    static CQvEPropertyStruct* s_pImage = nullptr;
    return FirstUse(s_pImage, "particle_image", [&r] {
        typedef CQvEParticleSystem::ParticleImage R;
        CQvEPropertyStruct* s = new CQvEPropertyStruct("particle_image");
        CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
        Field(s, "bitmap_name", QV_OFFSET(R, m_BitmapName), CQvEPropertyString::Instance());
        FieldDefault(s, "texcoords", QV_OFFSET(R, m_tTexCoords), BuildBox2Description(),
                     CQvEBox2(0.0f, 0.0f, 1.0f, 1.0f));
        FieldDefault(s, "rotable", QV_OFFSET(R, m_bRotable), CQvEPropertyBool::Instance(), true);
        Field(s, "effect", QV_OFFSET(R, m_tEffect), ResourceOf(CQvEEffectResource::s_iType));
        FieldDefault(s, "effect_size", QV_OFFSET(R, m_fEffectSize), f, 5.0f);
        FieldDefault(s, "effect_updown", QV_OFFSET(R, m_fEffectUpDown), f, 0.0f);
        Field(s, "model", QV_OFFSET(R, m_Model), &r.m_tFileQom);
        Field(s, "model_anim", QV_OFFSET(R, m_ModelAnim), &r.m_tFileQva);
        Field(s, "model_shader", QV_OFFSET(R, m_tModelShader), ResourceOf(CQvEShaderResource::s_iType));
        return s;
    });
}

} // namespace

void FillParticleEnums(CQvEProperties& r)
{
    FillEnum(r.m_tParticleShape, kParticleShapes, std::size(kParticleShapes));
    FillEnum(r.m_tParticlePaintType, kParticlePaintTypes, std::size(kParticlePaintTypes));
    FillEnum(r.m_tParticleTerrainBehaviour, kTerrainBehaviours, std::size(kTerrainBehaviours));
    FillEnum(r.m_tParticleCollisionType, kCollisionTypes, std::size(kCollisionTypes));
    FillEnum(r.m_tLightningsType, kLightningsTypes, std::size(kLightningsTypes));
    FillEnum(r.m_tShaderFXInvisibilize, kInvisibilize, std::size(kInvisibilize));
}

void AddSubEffectClasses(CQvEProperties& r)
{
    CQvEPropertyObject<CQvESubEffect>& list = r.m_tSubEffect;
    AddParticleSystemFields(r, list.AddClass<CQvEParticleSystem>("particle_system"));
    AddSoundFields(r, list.AddClass<CQvESound>("sound"));
    r.m_iSoundClassIndex = list.FindClass("sound");
    // Sounds that the sound manager makes carry the class's kind id.
    CQvESound::s_iKindId = r.m_iSoundClassIndex;
    AddShakeFields(list.AddClass<CQvEShake>("shake"));
    AddSnakeFields(list.AddClass<CQvESnake>("snake"));
    AddLightEffectFields(r, list.AddClass<CQvELightEffect>("light_effect"));
    AddLightningsFields(r, list.AddClass<CQvELightnings>("lightnings"));
    AddShaderFXFields(r, list.AddClass<CQvEShaderFX>("shader_fx"));
}

void AddFxFields(CQvEProperties& r, CQvEObjectDesc* record)
{
    typedef CQvEEffectResource R;
    Field(record, "subeffects", QV_OFFSET(R, m_arrSubEffects), ArrayOf<CQvESubEffect*>(&r.m_tSubEffect));
    FieldDefault(record, "no_repeat", QV_OFFSET(R, m_bNoRepeat), CQvEPropertyBool::Instance(), false);
    ButtonField(record, "stop_all", &r.m_tButtonStopAllFX);
}

void AddParticleParamsFields(CQvEProperties& r, CQvEObjectDesc* record)
{
    typedef CQvEParticleParams R;
    CQvEPropertyStruct* image = BuildParticleImageDescription(r);
    Field(record, "images", QV_OFFSET(R, m_arrImages), ArrayOf<CQvEParticleSystem::ParticleImage>(image));
    Field(record, "image_tornado", QV_OFFSET(R, m_tImageTornado), image);
}

void AddFxListFields(CQvEProperties&, CQvEObjectDesc* record)
{
    typedef CQvEFXListResource R;
    static CQvEPropertyStruct* s_pDesc = nullptr;
    CQvEPropertyStruct* desc = FirstUseStruct(s_pDesc, "fx_desc", [](CQvEPropertyStruct* s) {
        Field(s, "label", QV_OFFSET(R::CQvEFXDesc, m_Label), CQvEPropertyString::Instance());
        Field(s, "effect", QV_OFFSET(R::CQvEFXDesc, m_tEffect), ResourceOf(CQvEEffectResource::s_iType));
        s->SetLabelField("label");
    });
    Field(record, "effects", QV_OFFSET(R, m_arrEffects), ArrayOf<R::CQvEFXDesc>(desc));
}

void AddJukeboxFields(CQvEProperties&, CQvEObjectDesc* record)
{
    typedef CQvEJukebox R;
    static CQvEPropertyStruct* s_pMood = nullptr;
    CQvEPropertyStruct* mood = FirstUseStruct(s_pMood, "jukebox_mood", [](CQvEPropertyStruct* s) {
        CQvEPropertyBool* b = CQvEPropertyBool::Instance();
        Field(s, "name", QV_OFFSET(R::CMood, m_Name), CQvEPropertyString::Instance());
        FieldDefault(s, "repeat_one_song", QV_OFFSET(R::CMood, m_bRepeatOneSong), b, false);
        FieldDefault(s, "high_priority", QV_OFFSET(R::CMood, m_bHighPriority), b, false);
        FieldDefault(s, "jump_to_time", QV_OFFSET(R::CMood, m_fJumpToTime), CQvEPropertyFloat::Instance(), 0.0f);
        Field(s, "songs", QV_OFFSET(R::CMood, m_arrSongs), FindAs<CQvEPropertyArray>("array<file<ogg>>"));
    });
    Field(record, "moods", QV_OFFSET(R, m_arrMoods), ArrayOf<R::CMood>(mood));
    FieldDefault(record, "enabled", QV_OFFSET(R, m_bEnabled), CQvEPropertyBool::Instance(), true);
    FieldDefault(record, "volume", QV_OFFSET(R, m_fVolume), CQvEPropertyFloat::Instance(), 1.0f);
    Field(record, "next_songs", QV_OFFSET(R, m_arrNextSongs), ArrayOf<int32_t>(CQvEPropertyInt::Instance()),
          QVE_FIELD_NOT_SAVED);
}

void AddBeamFields(CQvEProperties&, CQvEObjectDesc* record)
{
    typedef CQvEBeam R;
    CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
    Field(record, "beam_texture", QV_OFFSET(R, m_tBeamTexture), CQvEPropertyTexture::Instance());
    FieldDefault(record, "fade_in_time", QV_OFFSET(R, m_fFadeInTime), f, 0.0f);
    FieldDefault(record, "fade_out_time", QV_OFFSET(R, m_fFadeOutTime), f, 0.0f);
    FieldDefault(record, "cycle_time", QV_OFFSET(R, m_fCycleTime), f, 0.0f);
}
