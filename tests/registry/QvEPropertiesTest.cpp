#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/QvEConfig.h"
#include "core/QvECrc32.h"
#include "editor/QvETutorial.h"
#include "effects/QvEEffectResource.h"
#include "effects/QvESound.h"
#include "matchsim/CommentsParams.h"
#include "registry/QvEProperties.h"
#include "registry/RegistrySupport.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "scene/QvEAnimListResource.h"
#include "scene/QvEScene.h"
#include "stadium/LightDir.h"
#include "stadium/QvnPlayerPositioning.h"

namespace {

// Every kind of an object list, each read from an empty block.
template <class List> void AppendKinds(std::string& out, List& list)
{
    for (uint32_t k = 0; k < list.kinds.count; ++k)
    {
        auto* kind = list.kinds[k];
        auto* object = kind->create();
        ReadText(*kind, "{ }", object);
        out += kind->GetName();
        out += WriteText(*kind, object) + "\n";
        kind->destroy(object);
    }
}

struct TypeRow
{
    const char* name;
    uint32_t flags;
    int32_t orderKey;
    bool aligned;
};

// The engine's types, then the game's, at their indices.
const TypeRow kTypes[] = {
    {"GENERIC_OBJECT", 0x0, 0, false},
    {"EFFECT", 0x3021, 0, false},
    {"SHADER", 0x3021, 0, false},
    {"GRAF_TEST", 0x160, 0, true},
    {"ANIM_LIST", 0x3021, 0, false},
    {"FX", 0x3021, 0, false},
    {"FX_INSTANCE", 0x20070, 1, true},
    {"PARTICLE_PARAMS", 0x3062, 0, true},
    {"FX_LIST", 0x3021, 0, false},
    {"JUKEBOX", 0x22822, 0, false},
    {"BEAM", 0x3020, 0, true},
    {"WALL_STYLE", 0x3120, 0, false},
    {"FLOOR_PARAMS", 0x3022, 0, false},
    {"FLOOR", 0x1046, 0, true},
    {"EDIT_COPY_FLOOR", 0x3020, 0, false},
    {"FLOOR_SECTION", 0x1030, 0, true},
    {"WALL", 0x11030, 0, true},
    {"UI_BITMAP", 0x30, 0, false},
    {"UI_ELEMENT", 0x30, 0, false},
    {"UI_TABLE", 0x3020, 0, false},
    {"TUTORIAL", 0x3160, 0, false},
    {"MORPHABLE_MODEL", 0x3120, 0, false},
    {"TEXTURE_OBJECT", 0x100, 0, false},
    {"APP_CONTEXT", 0x3111, 0, false},
    {"SHADOW_MAP_OBJECT", 0x1012, 0, true},
    {"ADVANCED_SHADOWS", 0x1112, 0, true},
    {"IMAGE_BASED_ANTIALIASING", 0x1012, 0, true},
    {"MODEL_COMBO", 0x1122, 0, true},
    {"CONSOLE", 0x23052, 0, false},
    {"MATCH_REPLAY", 0x3012, 0, true},
    {"VIGNETTE", 0x1012, 0, true},
    {"BALON", 0x1010, 0, true},
    {"CAMPO", 0x1010, 0, true},
    {"PORTERIA", 0x1010, 0, true},
    {"ESTADIO", 0x1010, 0, true},
    {"SOCCER_PLAYER_OBJ", 0x1010, 0, true},
    {"CROWD", 0x1010, 0, true},
    {"LIGHT_DIR", 0x810, 0, true},
    {"LIGHT_AMBIENT", 0x810, 0, true},
    {"PLAYER_POSITIONING", 0x12, 0, false},
    {"QVN_CAMERA_FILTER", 0x52, 0, true},
    {"NIGHT_SHADOWS", 0x12, 0, true},
    {"FIELD_SHIELDS", 0x12, 0, true},
    {"QVN_PARAMS", 0x42, 0, true},
    {"STADIUM_PARAMS", 0x42, 0, false},
    {"INTRO_CAMERAS", 0x2, 0, false},
    {"ADVERTISING_TEXTURE", 0x2, 0, true},
    {"LENS_FLARE_DESC", 0x100, 0, false},
    {"LENS_FLARE_INSTANCE", 0x10, 0, true},
    {"TEX_COORD_SHADER", 0x100, 0, false},
    {"COMMENTS_PARAMS", 0x2, 0, false},
};

} // namespace

using QvEPropertiesRegistryTest = RegistryTest;

TEST_F(QvEPropertiesRegistryTest, EveryTypeHoldsItsIndexFlagsOrderAndFactory)
{
    ASSERT_EQ(CQvEProperties::GetTypeCount(), static_cast<int>(std::size(kTypes)));
    for (int i = 0; i < CQvEProperties::GetTypeCount(); ++i)
    {
        const TypeRow& row = kTypes[i];
        CQvEObjectDesc* record = CQvEProperties::GetType(i);
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(record->GetName(), row.name);
        EXPECT_EQ(FindObjectType(row.name), i);
        EXPECT_EQ(record->m_uFlags, row.flags);
        EXPECT_EQ(record->m_iOrderKey, row.orderKey);
        EXPECT_EQ(record->m_fUpdateFraction, 1.0f);
        // The type made from a structure takes the structure's flags.
        const bool fromStruct = std::string(row.name) == "ANIM_LIST";
        EXPECT_EQ(record->m_uStructFlags & 1, (row.flags & 0x20) && !fromStruct ? 0 : 1);
        // The automatic name field: first, except for the type made from a structure.
        int nameField = record->FindFieldIndex("name");
        if (row.flags & 0x101)
        {
            ASSERT_EQ(nameField, fromStruct ? int(record->GetFieldCount()) - 1 : 0);
            EXPECT_EQ(record->GetField(nameField).m_uFlags, 0x10u);
        }
        CQvEGenericObject* object = record->m_pFactory();
        ASSERT_NE(object, nullptr);
        if (row.aligned)
        {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % 16, 0u);
        }
        delete object;
    }
    EXPECT_EQ(CQvEEffectResource::s_iType, 5);
    EXPECT_EQ(CLightDir::s_iType, 37);
}

TEST_F(QvEPropertiesRegistryTest, TypesAreFoundByTheirStoredUpperCaseNameOnly)
{
    EXPECT_EQ(FindObjectType("FLOOR"), 13);
    EXPECT_EQ(FindObjectType("floor"), -1);
    EXPECT_EQ(FindObjectType("ANIM_LIST"), 4);
    EXPECT_EQ(FindObjectType("UNKNOWN"), -1);
}

TEST_F(QvEPropertiesRegistryTest, ObjectListsHoldTheirKindsInOrder)
{
    CQvEPropertyObject<CQvESubEffect>& fx = m_pRegistry->m_tSubEffect;
    const char* subEffects[] = {"PARTICLE_SYSTEM", "SOUND",      "SHAKE",    "SNAKE",
                                "LIGHT_EFFECT",    "LIGHTNINGS", "SHADER_FX"};
    ASSERT_EQ(fx.kinds.count, std::size(subEffects));
    for (uint32_t k = 0; k < fx.kinds.count; ++k)
    {
        EXPECT_STREQ(fx.KindName(fx.kinds[k]), subEffects[k]);
        EXPECT_EQ(fx.kinds[k]->id, static_cast<int32_t>(k));
    }
    EXPECT_EQ(m_pRegistry->m_iSoundClassIndex, 1);
    EXPECT_EQ(fx.FindClass("sound"), 1);
    EXPECT_EQ(fx.FindClass("SUB_EFFECT_SOUND"), 1);

    auto* conditions =
        static_cast<CQvEPropertyObject<CQvETutorial::Condition>*>(CQvEProperty::Find("tutorial_condition"));
    ASSERT_NE(conditions, nullptr);
    EXPECT_EQ(conditions->kinds.count, 11u);
    EXPECT_EQ(conditions->FindClass("edit_objects"), 10);
    EXPECT_EQ(m_pRegistry->m_pTextureProcedure->kinds.count, 0u);
}

TEST_F(QvEPropertiesRegistryTest, KeyboardKeysAreNamedByTheirScanCodes)
{
    const CQvEPropertyEnum<unsigned char>& keys = m_pRegistry->m_tKeyboard;
    EXPECT_EQ(keys.names.size(), 102u);
    EXPECT_EQ(keys.ValueOfName("KEY A"), 30);
    EXPECT_EQ(keys.ValueOfName("KEY Z"), 44);
    EXPECT_EQ(keys.ValueOfName("KEY 0"), 11);
    EXPECT_EQ(keys.ValueOfName("KEY 1"), 2);
    EXPECT_EQ(keys.ValueOfName("RIGHT ALT"), 184);
    EXPECT_EQ(keys.ValueOfName("DELETE"), 211);
}

TEST_F(QvEPropertiesRegistryTest, SpecialObjectAndClickTargetListsHoldTheirTypes)
{
    const char* special[] = {
        "PARTICLE_PARAMS",     "SHADOW_MAP_OBJECT", "ADVANCED_SHADOWS",    "MODEL_COMBO",
        "NIGHT_SHADOWS",       "FIELD_SHIELDS",     "QVN_PARAMS",          "IMAGE_BASED_ANTIALIASING",
        "LENS_FLARE_INSTANCE", "VIGNETTE",          "ADVERTISING_TEXTURE", "QVN_CAMERA_FILTER",
        "MATCH_REPLAY"};
    ASSERT_EQ(m_pRegistry->m_arrSpecialObjectTypes.count, std::size(special));
    for (uint32_t i = 0; i < std::size(special); ++i)
        EXPECT_EQ(m_pRegistry->m_arrSpecialObjectTypes[i], static_cast<uint32_t>(FindObjectType(special[i]))) << i;
    ASSERT_EQ(m_pRegistry->m_arrClickTargetTypes.count, 2u);
    EXPECT_EQ(m_pRegistry->m_arrClickTargetTypes[0], 16u);
    EXPECT_EQ(m_pRegistry->m_arrClickTargetTypes[1], 15u);
}

// The game registry's text of every type and kind, each read from "{ }":
// the catalog's defaults (a sound sub-effect's dist_max is the game's).
TEST_F(QvEPropertiesRegistryTest, EveryTypeReadFromAnEmptyBlockHoldsItsDefaults)
{
    std::string text;
    for (int type = 0; type < CQvEProperties::GetTypeCount(); ++type)
    {
        CQvEGenericObject* object = ReadObject(type, "{ }");
        ASSERT_NE(object, nullptr) << type;
        text += CQvEProperties::GetType(type)->GetName();
        text += WriteObject(object, type) + "\n";
        delete object;
    }
    AppendKinds(text, m_pRegistry->m_tSubEffect);
    AppendKinds(text,
                *static_cast<CQvEPropertyObject<CQvETutorial::Condition>*>(CQvEProperty::Find("tutorial_condition")));
    EXPECT_EQ(text, ReadFixture("registry/defaults.txt"));
}

// Elements of arrays and other nested structures read from "{ }" take their
// structure's own defaults; each text must appear in what is written back.
TEST_F(QvEPropertiesRegistryTest, NestedStructuresTakeTheirOwnDefaults)
{
    struct Case
    {
        const char* type;
        const char* text;
        std::vector<const char*> written;
    };
    const Case cases[] = {
        {"UI_TABLE",
         "{ array<ui_slider_data> slider_data { { } } array<ui_icon_data> icons { { } } }",
         {"float min_value -1.00000000\n", "float max_value 1.00000000\n", "float inc_value 0.01000000\n",
          "box2 tex_coords { { 0.00000000 0.00000000 } { 1.00000000 1.00000000 } }\n", "ui_paint paint \"bitmap\"\n"}},
        {"UI_ELEMENT",
         "{ array<ui_image> images { { } } }",
         {"int border_width 1\n", "float255 r 0.18039216\n", "float255 g 0.42745101\n", "float255 b 0.41568631\n"}},
        {"PARTICLE_PARAMS",
         "{ array<particle_image> images { { } } }",
         {"box2 texcoords { { 0.00000000 0.00000000 } { 1.00000000 1.00000000 } }\n", "bool rotable yes\n",
          "float effect_size 5.00000000\n"}},
        {"FX",
         "{ array<sub_effect> subeffects { \"sound\" { sound_event sound_event { } } } }",
         {"float range 1.00000000\n", "int priority 1\n"}},
        {"ANIM_LIST",
         "{ array<anim> anims { { array<anim_event> events { { \"e\" 0.5 } } } } }",
         {"{ \"e\" 0.50000000 \"right_weapon\" 0 1 1.00000000 }\n"}},
        {"EFFECT",
         "{ property_struct constants { array<property_instance> properties { { \"float\" \"g_fA\" } } } }",
         {"\t\t\t{ \"FLOAT\" \"g_fA\" }\n"}},
        // The jukebox's queue of songs is neither read nor written.
        {"JUKEBOX", "{ array<int> next_songs { 1 2 } float volume 0.5 }", {"float volume 0.50000000\n"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const int type = FindObjectType(c.type);
        CQvEGenericObject* object = ReadObject(type, c.text);
        ASSERT_NE(object, nullptr);
        const std::string text = WriteObject(object, type);
        for (const char* line : c.written)
            EXPECT_NE(text.find(line), std::string::npos) << line << text;
        EXPECT_EQ(text.find("next_songs"), std::string::npos);
        delete object;
    }
}

TEST_F(QvEPropertiesRegistryTest, GameObjectsTakeTheDefaultsTheirFilesLeaveOut)
{
    CQvEGenericObject* object = ReadObject(CLightDir::s_iType, "{\n\tbool solar no\n}");
    const CLightDir& light = *static_cast<CLightDir*>(object);
    EXPECT_EQ(light.m_fYaw, -1.5707964f);
    EXPECT_EQ(light.m_fPitch, -0.7853982f);
    EXPECT_EQ(light.m_tColor, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(light.m_bSolar);
    EXPECT_FALSE(light.m_bTurn);
    delete object;

    object = ReadObject(CCommentsParams::s_iType, "{ array<comment_params> params { { string name \"GOL\" } } }");
    const CCommentsParams& comments = *static_cast<CCommentsParams*>(object);
    ASSERT_EQ(comments.m_arrParams.count, 1u);
    EXPECT_EQ(comments.m_arrParams[0].m_fMaxDelay, 10.0f);
    EXPECT_EQ(comments.m_arrParams[0].m_iPriority, 0);
    EXPECT_EQ(comments.m_tDefault.m_Name, "");
    EXPECT_EQ(comments.m_tDefault.m_fMinDelay, 0.0f);
    EXPECT_EQ(comments.m_tDefault.m_fMaxDelay, 10.0f);
    EXPECT_EQ(comments.m_tDefault.m_iPriority, 1);
    delete object;
}

TEST_F(QvEPropertiesRegistryTest, PositioningSchemesAreWrittenColumnByColumn)
{
    CQvnPlayerPositioning positioning;
    CQvnPlayerPositioning::Scheme& scheme = *positioning.m_arrPositioning.AddNew();
    scheme.m_Name = "4-4-2";
    scheme.m_tPositioning.Resize(3, 2);
    for (uint32_t k = 0; k < 6; ++k)
        scheme.m_tPositioning.m_pCells[k].m_arrPlayers[0].m_vAttack.x = static_cast<float>(k);

    const std::string text = WriteObject(&positioning, CQvnPlayerPositioning::s_iType);
    EXPECT_NE(text.find("\t\t\t\tncols 3\n\t\t\t\tnrows 2\n"), std::string::npos) << text;
    size_t cell = 0;
    for (uint32_t k = 0; k < 6; ++k)
    {
        // Each cell on a line of its own, in storage order (cell (c, r) is c * rows + r).
        std::string start = "\t\t\t\t{ { { " + std::to_string(k) + ".00000000 ";
        size_t at = text.find(start, cell);
        ASSERT_NE(at, std::string::npos) << k << text;
        cell = at + 1;
    }

    CQvEGenericObject* copy = ReadObject(CQvnPlayerPositioning::s_iType, text);
    EXPECT_EQ(WriteObject(copy, CQvnPlayerPositioning::s_iType), text);
    delete copy;
}

TEST_F(QvEPropertiesRegistryTest, SoundSubEffectsRangeOverTheWholeSceneInTheGame)
{
    CQvEGenericObject* object =
        ReadObject(CQvEEffectResource::s_iType, "{ array<sub_effect> subeffects { \"SOUND\" { array<sound_sound> "
                                                "sounds { { file<ogg> name \"Sfx\\a.ogg\" } } } } }");
    const CQvEEffectResource& fx = *static_cast<CQvEEffectResource*>(object);
    ASSERT_EQ(fx.m_arrSubEffects.count, 1u);
    const CQvESubEffect* subEffect = fx.m_arrSubEffects[0];
    ASSERT_NE(subEffect, nullptr);
    EXPECT_EQ(subEffect->m_iKind, m_pRegistry->m_iSoundClassIndex);
    const CQvESound& sound = *static_cast<const CQvESound*>(subEffect);
    EXPECT_EQ(sound.m_fDistMax, FLT_MAX);
    EXPECT_EQ(sound.m_iMaxInstances, 10);
    ASSERT_EQ(sound.m_arrSounds.count, 1u);
    EXPECT_EQ(sound.m_arrSounds[0].m_Name, "Sfx\\a.ogg");
    EXPECT_EQ(sound.m_arrSounds[0].m_fDistMax, FLT_MAX);
    delete object;
}

TEST_F(QvEPropertiesRegistryTest, StructuresReadFromAFilePrepareThemselves)
{
    // An effect's constants are laid out one after the other once read.
    CQvEGenericObject* object =
        ReadObject(CQvEShaderEffectResource::s_iType,
                   "{ property_struct constants { array<property_instance> properties { { \"float\" \"g_fA\" } "
                   "{ \"vector3\" \"g_vB\" } } } array<technique> techniques { { array<pass> pass { { } } } } }");
    const CQvEShaderEffectResource& effect = *static_cast<CQvEShaderEffectResource*>(object);
    ASSERT_EQ(effect.m_tConstants.GetFieldCount(), 2u);
    EXPECT_EQ(effect.m_tConstants.GetField(0).m_iOffset, 0);
    EXPECT_EQ(effect.m_tConstants.GetField(1).m_iOffset, 4);
    EXPECT_EQ(effect.m_tConstants.GetValueSize(), 16u);
    ASSERT_EQ(effect.m_arrTechniques.count, 1u);
    ASSERT_EQ(effect.m_arrTechniques[0].m_arrPass.count, 1u);
    const CQvEShaderEffectResource::Pass& pass = effect.m_arrTechniques[0].m_arrPass[0];
    EXPECT_EQ(effect.m_arrTechniques[0].m_iLod, 0);
    EXPECT_EQ(pass.m_uBlendOp, uint32_t(QVEBLENDOP_NO));
    EXPECT_EQ(pass.m_uSrcBlend, uint32_t(QVEBLEND_SRCALPHA));
    EXPECT_EQ(pass.m_uDestBlend, uint32_t(QVEBLEND_INVSRCALPHA));
    EXPECT_EQ(pass.m_uFlags, 3);
    delete object;

    // Transitions keep the checksums of their names beside them.
    object = ReadObject(CQvEAnimListResource::s_iType,
                        "{ array<anim_transition> transitions { { array<string> from { \"RUN\" \"WALK\" } } } }");
    const CQvEAnimListResource& anims = *static_cast<CQvEAnimListResource*>(object);
    ASSERT_EQ(anims.m_arrTransitions.count, 1u);
    ASSERT_EQ(anims.m_arrTransitions[0].m_arrFromCrc.count, 2u);
    EXPECT_EQ(anims.m_arrTransitions[0].m_arrFromCrc[1], Crc32String(CQvEString("WALK")));
    delete object;
}

// The engine's registry alone: its own types and its own sound range.
class QvEPropertiesEngineRegistryTest : public ReflectionTest
{
};

TEST_F(QvEPropertiesEngineRegistryTest, HoldsTheEngineTypesAndTheEngineDefaults)
{
    CQvEProperties* registry = new CQvEProperties;
    EXPECT_EQ(g_pQvEProperties, registry);
    EXPECT_EQ(CQvEProperties::GetTypeCount(), 28);
    EXPECT_EQ(FindObjectType("MODEL_COMBO"), 27);
    EXPECT_EQ(FindObjectType("CONSOLE"), -1);
    EXPECT_EQ(registry->m_arrSpecialObjectTypes.count, 4u);

    CQvEObjectDesc* fx = CQvEProperties::GetType(CQvEEffectResource::s_iType);
    CQvEGenericObject* object = fx->m_pFactory();
    ReadText(*fx, "{ array<sub_effect> subeffects { \"sound\" { } } }", object);
    const CQvEEffectResource& effect = *static_cast<CQvEEffectResource*>(object);
    ASSERT_EQ(effect.m_arrSubEffects.count, 1u);
    EXPECT_EQ(static_cast<const CQvESound*>(effect.m_arrSubEffects[0])->m_fDistMax, 100.0f);
    delete object;

    // Without the game's keys the configuration holds the engine's seventeen.
    EXPECT_EQ(BuildConfigStruct()->GetFieldCount(), 17u);
    delete registry;
    EXPECT_EQ(g_pQvEProperties, nullptr);
}
