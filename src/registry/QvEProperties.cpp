#include "registry/QvEProperties.h"

#include "audio/QvEJukebox.h"
#include "editor/QvEEditorButtonActions.h"
#include "editor/QvETutorial.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorEditCopy.h"
#include "editor/floor/QvEFloorParams.h"
#include "editor/floor/QvEFloorSection.h"
#include "editor/floor/QvEWallSection.h"
#include "editor/floor/QvEWallStyle.h"
#include "effects/QvEBeam.h"
#include "effects/QvEEffectCommands.h"
#include "effects/QvEEffectInstance.h"
#include "effects/QvEEffectResource.h"
#include "effects/QvEFXListResource.h"
#include "effects/QvEParticleParams.h"
#include "registry/catalog/Catalog.h"
#include "render/QvEAppContext.h"
#include "render/QvEImageBasedAntiAliasing.h"
#include "render/QvEModelCombo.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEAdvancedShadows.h"
#include "render/shadows/QvEShadowMap.h"
#include "render/textures/QvETextureObject.h"
#include "render/textures/QvETextureProcedure.h"
#include "scene/QvEAnimListResource.h"
#include "scene/QvEGrafTest.h"
#include "scene/model/QvEMorphableModel.h"
#include "ui/QvEUIBitmapScene.h"
#include "ui/QvEUIElementScene.h"
#include "ui/QvEUITable.h"

CQvEProperties* g_pQvEProperties = nullptr;

namespace {

// Editor buttons run a command without arguments, passed as their context.
void RunCommand(void* context) { reinterpret_cast<void (*)()>(context)(); }

void* CommandContext(void (*command)()) { return reinterpret_cast<void*>(command); }

} // namespace

CQvEProperties::CQvEProperties()
    : m_tFlags8("flags8"), m_tFloat255("float255"), m_tIPAdress("ip_adress"), m_tVector3NoDrag(false),
      m_tColor255("color255"), m_tMatrix3x3("matrix3x3"), m_t4xMatrix4x4("4xmatrix4x4"),
      m_tInputControl("input_control"), m_tKeyboard("keyboard"), m_tFileQom("qom", "Models", false),
      m_tFileQva("qva", "Anim_Lists", true), m_tFileOgg("ogg", "Sfx", true), m_tTextureCube("texture_cube", 128),
      m_tFontName("font_name"), m_tObjectType("object_type"), m_tPropertyValue(-1),
      m_tObjectPropertyValue("object_property_value"), m_tShaderDebug("enum_shader_debug"),
      m_tButtonCreateFloor("botton_create_floor", "poner suelo", &RunCommand, CommandContext(&EditorCreateFloor)),
      m_tButtonRemoveFloor("botton_remove_floor", "quitar suelo", &RunCommand, CommandContext(&EditorRemoveFloor)),
      m_tButtonFloorPit("botton_floor_pit", "poner foso", &RunCommand, CommandContext(&EditorFloorPit)),
      m_tButtonFloorLava("botton_floor_lava", "poner lava", &RunCommand, CommandContext(&EditorFloorLava)),
      m_tButtonChangeHeight("botton_change_height", "altura paredes", &RunCommand,
                            CommandContext(&EditorChangeWallHeight)),
      m_tButtonCopyFloor("botton_copy_floor", "copiar suelo", &RunCommand, CommandContext(&EditorCopyFloor)),
      m_tComboSelectObjects("combo_select_objects", &EditorSelectObjects),
      m_tButtonHideFloor("botton_hide_floor", "ocultar suelo", &RunCommand, CommandContext(&EditorHideFloor)),
      m_tButtonUnhideFloor("botton_unhide_floor", "desocultar suelo", &RunCommand, CommandContext(&EditorUnhideFloor)),
      m_tFloorTexture("enum_floor_texture"), m_tWallStyle("enum_wall_style"), m_tParticleShape("particle_shape"),
      m_tParticlePaintType("particle_paint_type"), m_tParticleTerrainBehaviour("particle_terrain_behaviour"),
      m_tParticleCollisionType("particle_collision_type"), m_tParticleImageName("particle_image_name"),
      m_tGrafTestName("graf_test_name"), m_tMorphableName("morphable_name"),
      m_tMorphableClothName("morphable_cloth_name"), m_tLightningsType("lightnings_type"),
      m_tShaderFXInvisibilize("shaderfx_invisibilize"), m_tSubEffect("sub_effect", QV_OFFSET(CQvESubEffect, m_iKind)),
      m_tButtonStopAllFX("stop_all_fx", "parar todos", &RunCommand, CommandContext(&StopAllEffects)),
      m_tUIType("ui_type"), m_tUIGravity("ui_gravity"), m_tUIElementName("ui_element_name"),
      m_tPath("path", false, CQvEPropertyVector3::Instance()),
      m_tCyclicPath("cyclic_path", true, CQvEPropertyVector3::Instance()), m_tYaw("yaw"),
      m_tButtonRelativize("relativize", "relativizar", &RunCommand, CommandContext(&EditorRelativize)),
      m_tButtonMegaparty("megaparty", "megaparty", &RunCommand, CommandContext(&EditorRelativize)),
      m_tShaderCtes("shader_ctes"), m_tBatchRender("batch_render")
{
    // 1. The member descriptors that need more than their constructor.
    m_tArrayFileQom.Init(&m_tFileQom);
    m_tArrayFileOgg.Init(&m_tFileOgg);

    // 2. Code run while the registry is built reaches it through the global.
    g_pQvEProperties = this;

    // 3. Colours on a 0..255 scale, a 3-by-3 matrix and four 4-by-4 matrices.
    {
        const float one = 1.0f, zero = 0.0f;
        const char* const channels[] = {"r", "g", "b", "a"};
        for (int i = 0; i < 4; ++i)
            qvcatalog::FieldDefaultAt(&m_tColor255, channels[i], i * 4, &m_tFloat255, one);
        const char* const cells[] = {"m00", "m01", "m02", "m10", "m11", "m12", "m20", "m21", "m22"};
        for (int i = 0; i < 9; ++i)
            qvcatalog::FieldDefaultAt(&m_tMatrix3x3, cells[i], i * 4, CQvEPropertyFloat::Instance(),
                                      i % 4 == 0 ? one : zero);
        CQvEPropertyStruct* matrix = BuildMatrix4x4Description();
        const char* const matrices[] = {"mat0", "mat1", "mat2", "mat3"};
        for (int i = 0; i < 4; ++i)
            qvcatalog::FieldAt(&m_t4xMatrix4x4, matrices[i], i * static_cast<int32_t>(matrix->GetValueSize()), matrix);
    }

    // 4. The keyboard keys and the shader debug modes.
    FillKeyboardEnum(m_tKeyboard);
    FillShaderDebugEnum(m_tShaderDebug);

    // 5. Both file-name arrays hold strings.
    m_tArrayFileQom.SetElementType<CQvEString>();
    m_tArrayFileOgg.SetElementType<CQvEString>();

    // 6. The plain object and shader effects, with the resource-with-parameters bound to the latter.
    RegisterType<CQvEGenericObject>("generic_object", 0x0, 0, 1.0f);
    int effect = RegisterType<CQvEShaderEffectResource>("effect", 0x3021, 0, 1.0f);
    AddEffectFields(*this, GetType(effect));
    m_tResourceExEffect.Bind(effect, QV_OFFSET(CQvEShaderEffectResource, m_tConstants));

    // 7. Shaders.
    AddShaderFields(*this, GetType(RegisterType<CQvEShaderResource>("shader", 0x3021, 0, 1.0f)));

    // 8. Test objects.
    int grafTest = RegisterType<CQvEGrafTest>("graf_test", 0x160, 0, 1.0f);
    m_tGrafTestName.Bind(grafTest, "name", false);
    AddGrafTestFields(*this, GetType(grafTest));

    // 9. The engine's shader constants.
    RegisterEngineShaderConstants(m_tShaderCtes);

    // 10. Animation lists.
    RegisterTypeFromStruct<CQvEAnimListResource>(&BuildAnimListStruct, 0x3021, 0, 1.0f);

    // 11. Effects and the classes of their sub-effects.
    int fx = RegisterType<CQvEEffectResource>("fx", 0x3021, 0, 1.0f);
    FillParticleEnums(*this);
    AddSubEffectClasses(*this);
    AddFxFields(*this, GetType(fx));

    // 12. Effect instances and particle parameters.
    RegisterType<CQvEEffectInstance>("fx_instance", 0x20070, 1, 1.0f);
    int particleParams = RegisterType<CQvEParticleParams>("particle_params", 0x3062, 0, 1.0f);
    m_arrSpecialObjectTypes.Append(static_cast<uint32_t>(particleParams));
    m_tParticleImageName.Bind(particleParams, "bitmap_name", true);
    AddParticleParamsFields(*this, GetType(particleParams));

    // 13. Effect lists, jukebox, beams, wall styles, floor parameters and the floor.
    AddFxListFields(*this, GetType(RegisterType<CQvEFXListResource>("fx_list", 0x3021, 0, 1.0f)));
    AddJukeboxFields(*this, GetType(RegisterType<CQvEJukebox>("jukebox", 0x22822, 0, 1.0f)));
    AddBeamFields(*this, GetType(RegisterType<CQvEBeam>("beam", 0x3020, 0, 1.0f)));
    AddWallStyleFields(*this, GetType(RegisterType<CQvEWallStyle>("wall_style", 0x3120, 0, 1.0f)));
    AddFloorParamsFields(*this, GetType(RegisterType<CQvEFloorParams>("floor_params", 0x3022, 0, 1.0f)));
    CQvEFloorParams::s_pTextureEnum = &m_tFloorTexture;
    AddFloorFields(*this, GetType(RegisterType<CQvEFloor>("floor", 0x1046, 0, 1.0f)));

    // 14. The floor's helpers and sections, and the interface's bitmaps.
    RegisterType<CQvEFloorEditCopy>("edit_copy_floor", 0x3020, 0, 1.0f);
    int floorSection = RegisterType<CQvEFloorSection>("floor_section", 0x1030, 0, 1.0f);
    int wall = RegisterType<CQvEWallSection>("wall", 0x11030, 0, 1.0f);
    AddUIBitmapFields(*this, GetType(RegisterType<CQvEUIBitmapScene>("ui_bitmap", 0x30, 0, 1.0f)));

    // 15. Interface elements.
    int uiElement = RegisterType<CQvEUIElementScene>("ui_element", 0x30, 0, 1.0f);
    FillUIEnums(*this);
    m_tUIElementName.Bind(uiElement, "name", true);
    AddUIElementFields(*this, GetType(uiElement));

    // 16. Interface tables, the tutorial and morphable models.
    AddUITableFields(*this, GetType(RegisterType<CQvEUITable>("ui_table", 0x3020, 0, 1.0f)));
    AddTutorialFields(*this, GetType(RegisterType<CQvETutorial>("tutorial", 0x3160, 0, 1.0f)));
    int morphable = RegisterType<CQvEMorphableModel>("morphable_model", 0x3120, 0, 1.0f);
    AddMorphableModelFields(*this, GetType(morphable));
    m_tMorphableName.Bind(morphable, "name", true);
    m_tMorphableClothName.Bind(morphable, "cloth_name", true);

    // 17. Procedural textures (no procedure class exists) and render contexts.
    m_pTextureProcedure =
        new CQvEPropertyObject<CQvETextureProcedure>("texture_procedure", QV_OFFSET(CQvETextureProcedure, m_iKind));
    CQvEProperty::AddOwned(m_pTextureProcedure);
    AddTextureObjectFields(*this, GetType(RegisterType<CQvETextureObject>("texture_object", 0x100, 0, 1.0f)));
    AddAppContextFields(*this, GetType(RegisterType<CQvEAppContext>("app_context", 0x3111, 0, 1.0f)));

    // 18. Shadows, image-based anti-aliasing and model combos.
    m_arrSpecialObjectTypes.Append(
        static_cast<uint32_t>(RegisterType<CQvEShadowMap>("shadow_map_object", 0x1012, 0, 1.0f)));
    m_arrSpecialObjectTypes.Append(
        static_cast<uint32_t>(RegisterType<CQvEAdvancedShadows>("advanced_shadows", 0x1112, 0, 1.0f)));
    RegisterType<CQvEImageBasedAntiAliasing>("image_based_antialiasing", 0x1012, 0, 1.0f);
    m_arrSpecialObjectTypes.Append(static_cast<uint32_t>(RegisterType<CQvEModelCombo>("model_combo", 0x1122, 0, 1.0f)));

    // 19. What click-to-pick editing can hit.
    m_arrClickTargetTypes.Append(static_cast<uint32_t>(wall));
    m_arrClickTargetTypes.Append(static_cast<uint32_t>(floorSection));
}

CQvEProperties::~CQvEProperties()
{
    // The order names this registry's types.
    m_arrSpecialObjectTypes.SetCount(0);
    // The shaders must not look constants up in a table that goes with this registry.
    ForgetEngineShaderConstants(m_tShaderCtes);
    if (CQvEFloorParams::s_pTextureEnum == &m_tFloorTexture)
        CQvEFloorParams::s_pTextureEnum = nullptr;
    if (g_pQvEProperties == this)
        g_pQvEProperties = nullptr;
}

uint32_t CQvEProperties::PostReadReInit(void* object)
{
    static_cast<CQvEGenericObject*>(object)->ReInit();
    return 0;
}

int CQvEProperties::AppendRecord(const char* name, uint32_t flags, QvEObjectFactory factory, int32_t orderKey,
                                 float updateFraction)
{
    CQvEObjectDesc* record = new CQvEObjectDesc;
    record->SetName(name);
    record->m_fUpdateFraction = updateFraction;
    record->m_uFlags = flags;
    record->m_pFactory = factory;
    record->m_iOrderKey = orderKey;
    record->m_pPostRead = &PostReadReInit;
    record->m_uStructFlags = (flags & 0x20) == 0 ? 1 : 0;
    int index = CQvEObjectDesc::AppendType(record);
    if (flags & (QVE_TYPE_PERSISTENT | QVE_TYPE_NAMED))
        AddNameField(record);
    return index;
}

void CQvEProperties::AddNameField(CQvEObjectDesc* record)
{
    record->AddMember("name", QVE_FIELD_HIDDEN, QV_OFFSET(CQvEGenericObject, m_Name), CQvEPropertyString::Instance());
}

void CQvEProperties::CopyStruct(CQvEObjectDesc* record, const CQvEPropertyStruct& source)
{
    record->SetName(source.GetName());
    record->SetValueSize(source.GetValueSize());
    record->m_arrFields = source.m_arrFields;
    record->m_iLabelField = source.m_iLabelField;
    record->m_iEditorField = source.m_iEditorField;
    record->m_pPostRead = source.m_pPostRead;
    record->m_uStructFlags = source.m_uStructFlags;
}
