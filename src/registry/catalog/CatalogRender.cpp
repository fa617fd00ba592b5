// Rendering vocabulary: shader effects and their passes, shaders, render
// contexts and procedural textures.
#include "registry/catalog/Catalog.h"

#include "registry/QvEProperties.h"
#include "render/QvEAppContext.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/textures/QvETextureObject.h"
#include "render/textures/QvETextureProcedure.h"

using namespace qvcatalog;

namespace {

typedef CQvEShaderEffectResource::ShaderFragment ShaderFragment;
typedef CQvEShaderEffectResource::Pass Pass;
typedef CQvEShaderEffectResource::Technique Technique;

// The blend fields' "not set" value: no member has it.
const uint32_t kBlendUnset = 255;

const EnumMember kBlendOps[] = {
    {1, "add"}, {2, "subtract"}, {3, "revsubtract"}, {4, "min"}, {5, "max"}, {6, "no"},
};

const EnumMember kBlends[] = {
    {1, "zero"},         {2, "one"},          {3, "srccolor"},        {4, "invsrccolor"}, {5, "srcalpha"},
    {6, "invsrcalpha"},  {7, "destalpha"},    {8, "invdestalpha"},    {9, "destcolor"},   {10, "invdestcolor"},
    {11, "srcalphasat"}, {14, "blendfactor"}, {15, "invblendfactor"},
};

const EnumMember kShaderDebug[] = {
    {0x0, "normal"},
    {0x10000, "diffuse_out"},
    {0x20000, "specular_out"},
    {0x30000, "gloss_out"},
    {0x40000, "normals_out"},
    {0xE0000, "normals_out_for_normal_map"},
    {0x50000, "tangents_out"},
    {0x60000, "texcoords0_out"},
    {0x70000, "texcoords1_out"},
    {0x80000, "just_diffuse"},
    {0x90000, "just_specular"},
    {0xA0000, "just_diffuse_white"},
    {0xB0000, "just_specular_white"},
    {0xC0000, "lights_dir"},
    {0xD0000, "lights_half"},
};

CQvEPropertyStruct* BuildTechniqueDescription()
{
    static CQvEPropertyStruct* s_pTechnique = nullptr;
    return FirstUseStruct(s_pTechnique, "technique", [](CQvEPropertyStruct* s) {
        Field(s, "pass", QV_OFFSET(Technique, m_arrPass), ArrayOf<Pass>(BuildPassDescription()));
        FieldDefault(s, "lod", QV_OFFSET(Technique, m_iLod), CQvEPropertyInt::Instance(), int32_t(0));
    });
}

// The structure whose value is itself a structure description read from a
// file: its properties are laid out one after the other once read.
CQvEPropertyStruct* BuildPropertyStructDescription()
{
    static CQvEPropertyStruct* s_pPropertyStruct = nullptr;
    static CQvEPropertyStruct* s_pPropertyInstance = nullptr;
    static CQvEPropertyProperty* s_pProperty = nullptr;
    return FirstUseStruct(s_pPropertyStruct, "property_struct", [](CQvEPropertyStruct* s) {
        CQvEPropertyStruct* instance =
            FirstUseStruct(s_pPropertyInstance, "property_instance", [](CQvEPropertyStruct* i) {
                auto* property = FirstUse(s_pProperty, "property", [] { return new CQvEPropertyProperty("property"); });
                Field(i, "property", QV_OFFSET(CQvEPropertyInstance, m_pProperty), property);
                Field(i, "name", QV_OFFSET(CQvEPropertyInstance, m_Name), CQvEPropertyString::Instance());
                i->SetCompact(true);
            });
        Field(s, "properties", QV_OFFSET(CQvEPropertyStruct, m_arrFields), ArrayOf<CQvEPropertyInstance>(instance));
        s->m_pPostRead = [](void* record) -> uint32_t {
            static_cast<CQvEPropertyStruct*>(record)->Repack();
            return 0;
        };
    });
}

} // namespace

CQvEPropertyEnumBase* BuildBlendOpDescription()
{
    static CQvEPropertyEnum<_QVEBLENDOP>* s_pBlendOp = nullptr;
    return FirstUseEnum(s_pBlendOp, "blend_op", kBlendOps);
}

CQvEPropertyEnumBase* BuildBlendDescription()
{
    static CQvEPropertyEnum<_QVEBLEND>* s_pBlend = nullptr;
    return FirstUseEnum(s_pBlend, "blend", kBlends);
}

CQvEPropertyStruct* BuildShaderFragmentDescription()
{
    static CQvEPropertyStruct* s_pFragment = nullptr;
    return FirstUseStruct(s_pFragment, "shader_fragment", [](CQvEPropertyStruct* s) {
        Field(s, "source", QV_OFFSET(ShaderFragment, m_Source), CQvEPropertyString::Instance());
    });
}

CQvEPropertyStruct* BuildPassDescription()
{
    static CQvEPropertyStruct* s_pPass = nullptr;
    return FirstUseStruct(s_pPass, "pass", [](CQvEPropertyStruct* s) {
        auto* fragment = BuildShaderFragmentDescription();
        auto* blendOp = BuildBlendOpDescription();
        auto* blend = BuildBlendDescription();
        Field(s, "vs_fragment", QV_OFFSET(Pass, m_tVSFragment), fragment);
        Field(s, "ps_fragment", QV_OFFSET(Pass, m_tPSFragment), fragment);
        FieldDefault(s, "blend_op", QV_OFFSET(Pass, m_uBlendOp), blendOp, uint32_t(QVEBLENDOP_NO));
        FieldDefault(s, "src_blend", QV_OFFSET(Pass, m_uSrcBlend), blend, uint32_t(QVEBLEND_SRCALPHA));
        FieldDefault(s, "dest_blend", QV_OFFSET(Pass, m_uDestBlend), blend, uint32_t(QVEBLEND_INVSRCALPHA));
        FieldDefault(s, "blend_op_alpha", QV_OFFSET(Pass, m_uBlendOpAlpha), blendOp, kBlendUnset);
        FieldDefault(s, "src_blend_alpha", QV_OFFSET(Pass, m_uSrcBlendAlpha), blend, kBlendUnset);
        FieldDefault(s, "dest_blend_alpha", QV_OFFSET(Pass, m_uDestBlendAlpha), blend, kBlendUnset);
        FieldDefault(s, "flags", QV_OFFSET(Pass, m_uFlags), FindAs<CQvEPropertyFlags8>("flags8"), uint8_t(3));
    });
}

void FillShaderDebugEnum(CQvEPropertyEnumBase& e) { FillEnum(e, kShaderDebug, std::size(kShaderDebug)); }

void AddEffectFields(CQvEProperties&, CQvEObjectDesc* record)
{
    typedef CQvEShaderEffectResource R;
    Field(record, "techniques", QV_OFFSET(R, m_arrTechniques), ArrayOf<Technique>(BuildTechniqueDescription()));
    Field(record, "num_textures", QV_OFFSET(R, m_iNumTextures), CQvEPropertyInt::Instance());
    Field(record, "constants", QV_OFFSET(R, m_tConstants), BuildPropertyStructDescription());
}

void AddShaderFields(CQvEProperties& registry, CQvEObjectDesc* record)
{
    typedef CQvEShaderResource R;
    static CQvEPropertyStruct* s_pShaderTexture = nullptr;
    CQvEPropertyStruct* texture = FirstUseStruct(s_pShaderTexture, "shader_texture", [](CQvEPropertyStruct* s) {
        Field(s, "texture", QV_OFFSET(R::ShaderTexture, m_tTexture), CQvEPropertyTexture::Instance());
        s->SetCompact(true);
    });
    auto* blendOp = BuildBlendOpDescription();
    auto* blend = BuildBlendDescription();
    Field(record, "effect", QV_OFFSET(R, m_tEffect), &registry.m_tResourceExEffect);
    Field(record, "textures", QV_OFFSET(R, m_arrTextures), ArrayOf<R::ShaderTexture>(texture));
    FieldDefault(record, "context_mask", QV_OFFSET(R, m_iContextMask), CQvEPropertyInt::Instance(), int32_t(-1));
    FieldDefault(record, "flags", QV_OFFSET(R, m_uFlags), &registry.m_tFlags8, uint8_t(0));
    CQvEBatchRender* noRenderer = nullptr;
    FieldDefault(record, "batch_render", QV_OFFSET(R, m_pBatchRender), &registry.m_tBatchRender, noRenderer);
    FieldDefault(record, "pass_flags", QV_OFFSET(R, m_uPassFlags), &registry.m_tFlags8, uint8_t(255));
    FieldDefault(record, "pass_blend_op", QV_OFFSET(R, m_uPassBlendOp), blendOp, kBlendUnset);
    FieldDefault(record, "pass_src_blend", QV_OFFSET(R, m_uPassSrcBlend), blend, kBlendUnset);
    FieldDefault(record, "pass_dest_blend", QV_OFFSET(R, m_uPassDestBlend), blend, kBlendUnset);
    FieldDefault(record, "pass_blend_op_alpha", QV_OFFSET(R, m_uPassBlendOpAlpha), blendOp, kBlendUnset);
    FieldDefault(record, "pass_src_blend_alpha", QV_OFFSET(R, m_uPassSrcBlendAlpha), blend, kBlendUnset);
    FieldDefault(record, "pass_dest_blend_alpha", QV_OFFSET(R, m_uPassDestBlendAlpha), blend, kBlendUnset);
}

void AddAppContextFields(CQvEProperties&, CQvEObjectDesc* record)
{
    typedef CQvEAppContext R;
    static CQvEPropertyStruct* s_pValue = nullptr;
    CQvEPropertyStruct* value = FirstUseStruct(s_pValue, "app_context_value", [](CQvEPropertyStruct* s) {
        const ShaderFragment empty;
        FieldDefault(s, "vs", QV_OFFSET(R::Value, m_tVS), BuildShaderFragmentDescription(), empty);
        FieldDefault(s, "ps", QV_OFFSET(R::Value, m_tPS), BuildShaderFragmentDescription(), empty);
    });
    Field(record, "constants", QV_OFFSET(R, m_tConstants), BuildPropertyStructDescription());
    Field(record, "values", QV_OFFSET(R, m_arrValues), ArrayOf<R::Value>(value));
}

void AddTextureObjectFields(CQvEProperties& registry, CQvEObjectDesc* record)
{
    Field(record, "tp", QV_OFFSET(CQvETextureObject, m_pTP), registry.m_pTextureProcedure);
}
