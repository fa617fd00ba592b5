// HLSL through glslang's HLSL front end (in its DX9-compatible mode) to
// SPIR-V, then through SPIRV-Cross to GLSL 3.30 for the device's OpenGL back
// end. The constant table comes from SPIRV-Cross's reflection: constants are
// given registers in declaration order, as the engine's compiler would.
#include "platform/d3dx/D3DXShader.h"

#include "platform/d3d/ShaderCode.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <pthread.h>
#include <spirv_cross_c.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace plat {

namespace {

// The count every object handed out here carries.
template <class I> class TCounted : public I
{
public:
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    virtual ~TCounted() = default;

private:
    std::atomic<ULONG> m_refs{1};
};

class CBuffer final : public TCounted<ID3DXBuffer>
{
public:
    explicit CBuffer(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    void* GetBufferPointer() override { return m_bytes.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
};

ID3DXBuffer* MakeBuffer(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    return new CBuffer(std::vector<uint8_t>(p, p + size));
}

// The constant table: the constants of a shader code blob, set through the device's registers.
class CConstantTable final : public TCounted<ID3DXConstantTable>
{
public:
    explicit CConstantTable(SShaderCode code) : m_code(std::move(code)) {}

    HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) override
    {
        if (!desc)
            return D3DERR_INVALIDCALL;
        desc->Creator = "Qvendo HLSL";
        desc->Version = m_code.stage == EShaderStage::Vertex ? D3DVS_VERSION(3, 0) : D3DPS_VERSION(3, 0);
        desc->Constants = static_cast<UINT>(m_code.constants.size());
        return D3D_OK;
    }

    HRESULT GetConstantDesc(D3DXHANDLE handle, D3DXCONSTANT_DESC* desc, UINT* count) override
    {
        const SShaderConstant* c = Find(handle);
        if (!c || !desc)
            return D3DERR_INVALIDCALL;
        if (count && *count == 0)
            return D3DERR_INVALIDCALL;
        UINT rows = 1, columns = 1;
        D3DXPARAMETER_CLASS cls = D3DXPC_VECTOR;
        D3DXPARAMETER_TYPE type = D3DXPT_FLOAT;
        switch (c->type)
        {
        case EConstantType::Float1: cls = D3DXPC_SCALAR; break;
        case EConstantType::Float2:
        case EConstantType::Float3:
        case EConstantType::Float4: columns = UINT(c->type) + 1; break;
        case EConstantType::Matrix3:
        case EConstantType::Matrix4:
            rows = columns = c->type == EConstantType::Matrix3 ? 3 : 4;
            cls = m_bColumnMajor ? D3DXPC_MATRIX_COLUMNS : D3DXPC_MATRIX_ROWS;
            break;
        case EConstantType::Int1:
            cls = D3DXPC_SCALAR;
            type = D3DXPT_INT;
            break;
        case EConstantType::Bool1:
            cls = D3DXPC_SCALAR;
            type = D3DXPT_BOOL;
            break;
        case EConstantType::Sampler2D:
        case EConstantType::SamplerCube:
            cls = D3DXPC_OBJECT;
            type = c->type == EConstantType::Sampler2D ? D3DXPT_SAMPLER2D : D3DXPT_SAMPLERCUBE;
            break;
        default: break;
        }
        *desc = {c->name.c_str(),
                 static_cast<D3DXREGISTER_SET>(c->registerSet),
                 c->registerIndex,
                 c->registerCount,
                 cls,
                 type,
                 rows,
                 columns,
                 c->elements,
                 0,
                 rows * columns * 4 * c->elements,
                 nullptr};
        if (count)
            *count = 1;
        return D3D_OK;
    }

    UINT GetSamplerIndex(D3DXHANDLE handle) override
    {
        const SShaderConstant* c = Find(handle);
        return c && c->registerSet == ERegisterSet::Sampler ? c->registerIndex : UINT(-1);
    }

    D3DXHANDLE GetConstant(D3DXHANDLE parent, UINT index) override
    {
        if (parent || index >= m_code.constants.size())
            return nullptr;
        return m_code.constants[index].name.c_str();
    }

    D3DXHANDLE GetConstantByName(D3DXHANDLE parent, const char* name) override
    {
        if (parent || !name)
            return nullptr;
        for (const SShaderConstant& c : m_code.constants)
            if (c.name == name)
                return c.name.c_str();
        return nullptr;
    }

    HRESULT SetInt(IDirect3DDevice9* device, D3DXHANDLE handle, INT value) override
    {
        const SShaderConstant* c = Find(handle);
        if (!device || !c || c->registerSet == ERegisterSet::Sampler)
            return D3DERR_INVALIDCALL;
        if (c->registerSet == ERegisterSet::Int4)
        {
            const int v[4] = {value, 0, 0, 0};
            return Stage() ? device->SetPixelShaderConstantI(c->registerIndex, v, 1)
                           : device->SetVertexShaderConstantI(c->registerIndex, v, 1);
        }
        if (c->registerSet == ERegisterSet::Bool)
        {
            const BOOL b = value != 0;
            return Stage() ? device->SetPixelShaderConstantB(c->registerIndex, &b, 1)
                           : device->SetVertexShaderConstantB(c->registerIndex, &b, 1);
        }
        const float f = float(value);
        return SetFloatArray(device, handle, &f, 1);
    }

    HRESULT SetFloat(IDirect3DDevice9* device, D3DXHANDLE handle, float value) override
    {
        return SetFloatArray(device, handle, &value, 1);
    }

    HRESULT SetFloatArray(IDirect3DDevice9* device, D3DXHANDLE handle, const float* values, UINT count) override
    {
        const SShaderConstant* c = Find(handle);
        if (!device || !c || !values || c->registerSet != ERegisterSet::Float4)
            return D3DERR_INVALIDCALL;
        const UINT perRegister = ConstantColumns(c->type);
        const UINT registers = std::min<UINT>(c->registerCount, (count + perRegister - 1) / perRegister);
        if (registers == 0)
            return D3D_OK;
        std::vector<float> regs(size_t(registers) * 4, 0.0f);
        for (UINT i = 0; i < count && i < registers * perRegister; ++i)
            regs[(i / perRegister) * 4 + i % perRegister] = values[i];
        return Stage() ? device->SetPixelShaderConstantF(c->registerIndex, regs.data(), registers)
                       : device->SetVertexShaderConstantF(c->registerIndex, regs.data(), registers);
    }

    void SetColumnMajor(bool on) { m_bColumnMajor = on; }

private:
    bool Stage() const { return m_code.stage == EShaderStage::Pixel; }

    // A handle is one of our name pointers, or a name.
    const SShaderConstant* Find(D3DXHANDLE handle) const
    {
        if (!handle)
            return nullptr;
        for (const SShaderConstant& c : m_code.constants)
            if (c.name.c_str() == handle)
                return &c;
        for (const SShaderConstant& c : m_code.constants)
            if (c.name == handle)
                return &c;
        return nullptr;
    }

    SShaderCode m_code;
    bool m_bColumnMajor = false;
};

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The DX9 front end reads an untyped sampler as 2-D; a sampler read with
// texCUBE is declared as a cube sampler first.
std::string TypeCubeSamplers(const std::string& text)
{
    std::set<std::string> cubes;
    for (size_t at = text.find("texCUBE"); at != std::string::npos; at = text.find("texCUBE", at + 7))
    {
        if (at > 0 && IsIdentifierChar(text[at - 1]))
            continue;
        size_t p = at + 7;
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
            ++p;
        if (p >= text.size() || text[p] != '(')
            continue;
        ++p;
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
            ++p;
        size_t end = p;
        while (end < text.size() && IsIdentifierChar(text[end]))
            ++end;
        if (end > p)
            cubes.insert(text.substr(p, end - p));
    }
    if (cubes.empty())
        return text;
    std::string out;
    out.reserve(text.size() + 16 * cubes.size());
    size_t i = 0;
    while (i < text.size())
    {
        if (IsIdentifierChar(text[i]) && (i == 0 || !IsIdentifierChar(text[i - 1])))
        {
            size_t end = i;
            while (end < text.size() && IsIdentifierChar(text[end]))
                ++end;
            const std::string word = text.substr(i, end - i);
            if (word == "sampler" || word == "sampler2D")
            {
                size_t n = end;
                while (n < text.size() && std::isspace(static_cast<unsigned char>(text[n])))
                    ++n;
                size_t nameEnd = n;
                while (nameEnd < text.size() && IsIdentifierChar(text[nameEnd]))
                    ++nameEnd;
                if (nameEnd > n && cubes.count(text.substr(n, nameEnd - n)))
                {
                    out += "samplerCUBE";
                    i = end;
                    continue;
                }
            }
            out += word;
            i = end;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// Usage and usage index of a semantic ("TEXCOORD3", "COLOR", ...); false for one the device has no slot for.
bool ParseSemantic(const std::string& semantic, uint8_t* usage, uint8_t* index)
{
    static const struct
    {
        const char* name;
        uint8_t usage;
    } kUsages[] = {{"POSITIONT", D3DDECLUSAGE_POSITIONT},
                   {"POSITION", D3DDECLUSAGE_POSITION},
                   {"BLENDWEIGHT", D3DDECLUSAGE_BLENDWEIGHT},
                   {"BLENDINDICES", D3DDECLUSAGE_BLENDINDICES},
                   {"NORMAL", D3DDECLUSAGE_NORMAL},
                   {"PSIZE", 4},
                   {"TEXCOORD", D3DDECLUSAGE_TEXCOORD},
                   {"TANGENT", D3DDECLUSAGE_TANGENT},
                   {"BINORMAL", D3DDECLUSAGE_BINORMAL},
                   {"COLOR", D3DDECLUSAGE_COLOR},
                   {"FOG", 11},
                   {"DEPTH", 12}};
    std::string upper;
    for (char c : semantic)
        upper += char(std::toupper(static_cast<unsigned char>(c)));
    size_t digits = upper.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(upper[digits - 1])))
        --digits;
    const std::string base = upper.substr(0, digits);
    const std::string number = upper.substr(digits);
    if (number.size() > 3)
        return false;
    const int n = number.empty() ? 0 : std::stoi(number);
    if (n > 254)
        return false;
    for (const auto& u : kUsages)
        if (base == u.name)
        {
            *usage = u.usage;
            *index = uint8_t(n);
            return true;
        }
    return false;
}

// Vertex inputs and the values passed between the stages get names of their own.
std::string SemanticName(const char* kind, uint8_t usage, uint8_t index)
{
    return std::string(kind) + std::to_string(usage) + "_" + std::to_string(index);
}

struct SCompiled
{
    HRESULT result = E_FAIL;
    std::vector<DWORD> code;
    std::string errors;
    bool columnMajor = false;
};

std::once_flag g_glslangOnce;
std::mutex g_compileMutex;
std::map<std::tuple<std::string, std::string, std::string, DWORD>, std::shared_ptr<const SCompiled>> g_cache;
size_t g_cacheHits = 0;
constexpr size_t kMaxCacheEntries = 4096;

class CSpvc
{
public:
    CSpvc() { spvc_context_create(&m_ctx); }
    ~CSpvc() { spvc_context_destroy(m_ctx); }
    spvc_context m_ctx = nullptr;
};

bool Reflect(spvc_compiler c, EShaderStage stage, SShaderCode* out, std::string* errors)
{
    spvc_resources res = nullptr;
    if (spvc_compiler_create_shader_resources(c, &res) != SPVC_SUCCESS)
        return false;
    const spvc_reflected_resource* list = nullptr;
    size_t n = 0;

    // Stage inputs and outputs are named by their semantics, so that the stages meet by semantic.
    spvc_resources_get_resource_list_for_type(res, SPVC_RESOURCE_TYPE_STAGE_INPUT, &list, &n);
    for (size_t i = 0; i < n; ++i)
    {
        const char* semantic = spvc_compiler_get_decoration_string(c, list[i].id, SpvDecorationUserSemantic);
        uint8_t usage = 0, index = 0;
        if (!semantic || !ParseSemantic(semantic, &usage, &index))
        {
            *errors += std::string("input '") + list[i].name + "' has no semantic the device knows\n";
            return false;
        }
        const std::string name = SemanticName(stage == EShaderStage::Vertex ? "qv_in_" : "qv_pass_", usage, index);
        spvc_compiler_set_name(c, list[i].id, name.c_str());
        spvc_compiler_unset_decoration(c, list[i].id, SpvDecorationLocation);
        if (stage == EShaderStage::Vertex)
            out->inputs.push_back({usage, index, name});
    }
    spvc_resources_get_resource_list_for_type(res, SPVC_RESOURCE_TYPE_STAGE_OUTPUT, &list, &n);
    for (size_t i = 0; i < n; ++i)
    {
        if (stage == EShaderStage::Pixel)
            continue; // colour outputs keep their locations
        const char* semantic = spvc_compiler_get_decoration_string(c, list[i].id, SpvDecorationUserSemantic);
        uint8_t usage = 0, index = 0;
        if (!semantic || !ParseSemantic(semantic, &usage, &index))
        {
            *errors += std::string("output '") + list[i].name + "' has no semantic the device knows\n";
            return false;
        }
        spvc_compiler_set_name(c, list[i].id, SemanticName("qv_pass_", usage, index).c_str());
        spvc_compiler_unset_decoration(c, list[i].id, SpvDecorationLocation);
    }

    // Constants: the members of the global uniform block, given float registers in order.
    uint16_t nextRegister = 0;
    spvc_resources_get_resource_list_for_type(res, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER, &list, &n);
    for (size_t i = 0; i < n; ++i)
    {
        const spvc_type block = spvc_compiler_get_type_handle(c, list[i].base_type_id);
        size_t size = 0;
        spvc_compiler_get_declared_struct_size(c, block, &size);
        out->blockName = stage == EShaderStage::Vertex ? "QvVertexConstants" : "QvPixelConstants";
        out->blockBytes = uint32_t(size);
        spvc_compiler_set_name(c, list[i].base_type_id, out->blockName.c_str());
        const unsigned members = spvc_type_get_num_member_types(block);
        for (unsigned m = 0; m < members; ++m)
        {
            const spvc_type t = spvc_compiler_get_type_handle(c, spvc_type_get_member_type(block, m));
            SShaderConstant k;
            k.name = spvc_compiler_get_member_name(c, list[i].base_type_id, m);
            k.glslName = k.name;
            unsigned offset = 0, arrayStride = 16, matrixStride = 16;
            spvc_compiler_type_struct_member_offset(c, block, m, &offset);
            const unsigned dims = spvc_type_get_num_array_dimensions(t);
            k.elements = dims ? uint16_t(std::max<SpvId>(spvc_type_get_array_dimension(t, 0), 1)) : 1;
            if (dims)
                spvc_compiler_type_struct_member_array_stride(c, block, m, &arrayStride);
            const unsigned columns = spvc_type_get_columns(t), width = spvc_type_get_vector_size(t);
            const spvc_basetype base = spvc_type_get_basetype(t);
            uint16_t perElement = 1;
            if (columns > 1)
            {
                spvc_compiler_type_struct_member_matrix_stride(c, block, m, &matrixStride);
                if (columns != width || (columns != 3 && columns != 4))
                {
                    *errors += "constant '" + k.name + "' is a matrix shape the device does not take\n";
                    return false;
                }
                k.type = columns == 3 ? EConstantType::Matrix3 : EConstantType::Matrix4;
                perElement = uint16_t(columns);
            }
            else if (base == SPVC_BASETYPE_INT32 || base == SPVC_BASETYPE_UINT32)
                k.type = EConstantType::Int1;
            else if (base == SPVC_BASETYPE_BOOLEAN)
                k.type = EConstantType::Bool1;
            else
                k.type = static_cast<EConstantType>(std::clamp(width, 1u, 4u) - 1);
            if ((k.type == EConstantType::Int1 || k.type == EConstantType::Bool1) && width > 1)
            {
                *errors += "constant '" + k.name + "' is an integer vector the device does not take\n";
                return false;
            }
            k.registerSet = ERegisterSet::Float4;
            k.registerIndex = nextRegister;
            k.registerCount = uint16_t(perElement * k.elements);
            k.blockOffset = offset;
            k.arrayStride = uint16_t(arrayStride);
            k.matrixStride = uint16_t(matrixStride);
            nextRegister = uint16_t(nextRegister + k.registerCount);
            out->constants.push_back(k);
        }
    }
    const UINT limit = stage == EShaderStage::Vertex ? 256 : 224;
    if (nextRegister > limit)
    {
        *errors += "the constants need " + std::to_string(nextRegister) + " registers, more than " +
                   std::to_string(limit) + "\n";
        return false;
    }

    // Samplers, given sampler registers in declaration order.
    spvc_resources_get_resource_list_for_type(res, SPVC_RESOURCE_TYPE_SAMPLED_IMAGE, &list, &n);
    std::vector<spvc_reflected_resource> samplers(list, list + n);
    std::sort(samplers.begin(), samplers.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    if (samplers.size() > kSamplerCount)
    {
        *errors += "more than 16 samplers\n";
        return false;
    }
    for (size_t i = 0; i < samplers.size(); ++i)
    {
        SShaderConstant k;
        k.name = k.glslName = samplers[i].name;
        k.registerSet = ERegisterSet::Sampler;
        const SpvDim dim = spvc_type_get_image_dimension(spvc_compiler_get_type_handle(c, samplers[i].type_id));
        k.type = dim == SpvDimCube ? EConstantType::SamplerCube : EConstantType::Sampler2D;
        k.registerIndex = uint16_t(i);
        out->constants.push_back(k);
    }
    return true;
}

// Moves the vertex stage's pixel centres as the device asks (see ShaderCode.h).
void AddHalfPixel(std::string* glsl)
{
    const size_t line = glsl->find('\n');
    const size_t end = glsl->rfind('}');
    if (line == std::string::npos || end == std::string::npos || end < line)
        return;
    glsl->insert(end, std::string("    gl_Position.xy += ") + kHalfPixelUniform + " * gl_Position.w;\n");
    glsl->insert(line + 1, std::string("uniform vec2 ") + kHalfPixelUniform + ";\n");
}

SCompiled Compile(const std::string& text, const std::string& function, const std::string& profile, DWORD flags)
{
    SCompiled r;
    const bool vertex = profile.rfind("vs_", 0) == 0;
    const bool pixel = profile.rfind("ps_", 0) == 0;
    if ((!vertex && !pixel) || profile.size() < 6 || profile[3] < '2' || profile[3] > '3')
    {
        r.result = D3DERR_INVALIDCALL;
        r.errors = "unknown profile '" + profile + "'\n";
        return r;
    }
    std::call_once(g_glslangOnce, [] { glslang::InitializeProcess(); });
    const EShLanguage language = vertex ? EShLangVertex : EShLangFragment;
    const std::string source = TypeCubeSamplers(text);
    r.columnMajor = (flags & D3DXSHADER_PACKMATRIX_COLUMNMAJOR) != 0;
    const std::string preamble = r.columnMajor ? "" : "#pragma pack_matrix(row_major)\n";

    glslang::TShader shader(language);
    const char* strings[] = {source.c_str()};
    const int lengths[] = {int(source.size())};
    shader.setStringsWithLengths(strings, lengths, 1);
    shader.setPreamble(preamble.c_str());
    shader.setEntryPoint(function.c_str());
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
    shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    shader.setEnvTargetHlslFunctionality1();
    shader.setAutoMapLocations(true);
    shader.setAutoMapBindings(true);
    const auto messages = static_cast<EShMessages>(EShMsgReadHlsl | EShMsgSpvRules | EShMsgHlslDX9Compatible);
    if (!shader.parse(GetDefaultResources(), 100, false, messages))
    {
        r.errors = shader.getInfoLog();
        return r;
    }
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(messages))
    {
        r.errors = program.getInfoLog();
        return r;
    }
    std::vector<unsigned> spirv;
    glslang::SpvOptions options;
    options.disableOptimizer = true;
    glslang::GlslangToSpv(*program.getIntermediate(language), spirv, &options);

    CSpvc ctx;
    spvc_parsed_ir ir = nullptr;
    spvc_compiler compiler = nullptr;
    spvc_compiler_options glslOptions = nullptr;
    if (!ctx.m_ctx || spvc_context_parse_spirv(ctx.m_ctx, spirv.data(), spirv.size(), &ir) != SPVC_SUCCESS ||
        spvc_context_create_compiler(ctx.m_ctx, SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &compiler) !=
            SPVC_SUCCESS ||
        spvc_compiler_create_compiler_options(compiler, &glslOptions) != SPVC_SUCCESS)
    {
        r.errors = ctx.m_ctx ? spvc_context_get_last_error_string(ctx.m_ctx) : "no SPIR-V translator\n";
        return r;
    }
    spvc_compiler_options_set_uint(glslOptions, SPVC_COMPILER_OPTION_GLSL_VERSION, 330);
    spvc_compiler_options_set_bool(glslOptions, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
    spvc_compiler_options_set_bool(glslOptions, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE);
    spvc_compiler_install_compiler_options(compiler, glslOptions);
    spvc_compiler_build_combined_image_samplers(compiler);

    SShaderCode code;
    code.stage = vertex ? EShaderStage::Vertex : EShaderStage::Pixel;
    if (!Reflect(compiler, code.stage, &code, &r.errors))
        return r;
    const char* glsl = nullptr;
    if (spvc_compiler_compile(compiler, &glsl) != SPVC_SUCCESS || !glsl)
    {
        r.errors = spvc_context_get_last_error_string(ctx.m_ctx);
        return r;
    }
    code.glsl = glsl;
    if (vertex)
        AddHalfPixel(&code.glsl);
    r.code = WriteShaderCode(code);
    if (r.code.empty())
    {
        r.errors = "the compiled shader is too large\n";
        return r;
    }
    r.result = D3D_OK;
    return r;
}

// glslang's HLSL parser recurses once or more for every level of nesting in
// the source (brackets, operators, casts, statements): it runs on a stack of
// its own, large enough for the deepest source that the size cap lets through.
constexpr size_t kMaxSourceBytes = size_t(64) << 10;
constexpr size_t kCompileStackBytes = size_t(512) << 20;

SCompiled CompileOnLargeStack(const std::string& text, const std::string& function, const std::string& profile,
                              DWORD flags)
{
    if (text.size() > kMaxSourceBytes)
    {
        SCompiled r;
        r.errors = "the shader source is too large\n";
        return r;
    }
    struct SJob
    {
        const std::string &text, &function, &profile;
        DWORD flags;
        SCompiled result;
    } job{text, function, profile, flags, {}};
    pthread_attr_t attr;
    pthread_t thread;
    bool started = pthread_attr_init(&attr) == 0;
    if (started)
    {
        started = pthread_attr_setstacksize(&attr, kCompileStackBytes) == 0 &&
                  pthread_create(
                      &thread, &attr,
                      [](void* p) -> void* {
                          auto* j = static_cast<SJob*>(p);
                          j->result = Compile(j->text, j->function, j->profile, j->flags);
                          return nullptr;
                      },
                      &job) == 0;
        pthread_attr_destroy(&attr);
    }
    // Without a thread of its own (no memory for its stack) it compiles here, as before.
    if (!started)
        return Compile(text, function, profile, flags);
    pthread_join(thread, nullptr);
    return std::move(job.result);
}

} // namespace

HRESULT D3DXCompileShader(const char* source, UINT length, const void* defines, void* include, const char* function,
                          const char* profile, DWORD flags, ID3DXBuffer** code, ID3DXBuffer** errors,
                          ID3DXConstantTable** constants)
{
    if (code)
        *code = nullptr;
    if (errors)
        *errors = nullptr;
    if (constants)
        *constants = nullptr;
    if (!source || !function || !profile || defines || include)
        return D3DERR_INVALIDCALL;
    const std::string text(source, length ? length : std::strlen(source));
    const auto key = std::make_tuple(text, std::string(function), std::string(profile),
                                     flags & (D3DXSHADER_PACKMATRIX_ROWMAJOR | D3DXSHADER_PACKMATRIX_COLUMNMAJOR));
    std::shared_ptr<const SCompiled> compiled;
    {
        std::lock_guard<std::mutex> lock(g_compileMutex);
        if (auto it = g_cache.find(key); it != g_cache.end())
        {
            compiled = it->second;
            ++g_cacheHits;
        }
        else
        {
            // glslang keeps global state: one compilation at a time.
            compiled = std::make_shared<const SCompiled>(CompileOnLargeStack(text, function, profile, flags));
            if (g_cache.size() >= kMaxCacheEntries)
                g_cache.clear();
            g_cache.emplace(key, compiled);
        }
    }
    if (FAILED(compiled->result))
    {
        if (errors)
            *errors = MakeBuffer(compiled->errors.c_str(), compiled->errors.size() + 1);
        return compiled->result;
    }
    if (code)
        *code = MakeBuffer(compiled->code.data(), compiled->code.size() * sizeof(DWORD));
    if (constants)
    {
        HRESULT hr = D3DXGetShaderConstantTable(compiled->code.data(), constants);
        if (FAILED(hr))
            return hr;
        static_cast<CConstantTable*>(*constants)->SetColumnMajor(compiled->columnMajor);
    }
    return D3D_OK;
}

HRESULT D3DXGetShaderConstantTable(const DWORD* code, ID3DXConstantTable** constants)
{
    if (!constants)
        return D3DERR_INVALIDCALL;
    *constants = nullptr;
    SShaderCode c;
    if (!ReadShaderCode(code, &c))
        return D3DERR_INVALIDCALL;
    *constants = new CConstantTable(std::move(c));
    return D3D_OK;
}

UINT D3DXGetShaderSize(const DWORD* code) { return static_cast<UINT>(ShaderCodeBytes(code)); }

SShaderCacheStats GetShaderCacheStats()
{
    std::lock_guard<std::mutex> lock(g_compileMutex);
    return {g_cacheHits, g_cache.size()};
}

void ClearShaderCache()
{
    std::lock_guard<std::mutex> lock(g_compileMutex);
    g_cache.clear();
    g_cacheHits = 0;
}

} // namespace plat
