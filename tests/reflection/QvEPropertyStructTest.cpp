#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "editor/QvEObjectEditor.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "reflection/ReflectionSupport.h"
#include "render/textures/QvETexture.h"
#include "support/TraceCapture.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

struct SSmall
{
    int32_t a = 0;
    float radius = 0.0f;
    bool flag = true;
    CQvEString name;
    TQvEDArray<int32_t> list;
};

CQvEPropertyStruct* SmallDesc()
{
    static CQvEProperty* slot = nullptr;
    if (!slot)
    {
        CQvEPropertyStruct* s = new CQvEPropertyStruct("small");
        int32_t a = 10;
        float radius = 1.5f;
        CQvEString name("none");
        s->AddMember("a", 0, offsetof(SSmall, a), CQvEPropertyInt::Instance(), &a);
        s->AddMember("radius", 0, offsetof(SSmall, radius), CQvEPropertyFloat::Instance(), &radius);
        s->AddMember("flag", 0, offsetof(SSmall, flag), CQvEPropertyBool::Instance());
        s->AddMember("name", 0, offsetof(SSmall, name), CQvEPropertyString::Instance(), &name);
        s->AddMember("list", 0, offsetof(SSmall, list), CQvEPropertyArray::Get<int32_t>(CQvEPropertyInt::Instance()));
        CQvEProperty::AddOwned(slot = s, &slot);
    }
    return static_cast<CQvEPropertyStruct*>(slot);
}

std::vector<int32_t> List(const SSmall& s) { return std::vector<int32_t>(s.list.begin(), s.list.end()); }

} // namespace

using QvEPropertyStructReflectionTest = ReflectionTest;

TEST_F(QvEPropertyStructReflectionTest, StructureEntryRules)
{
    struct Case
    {
        const char* text;
        int32_t a;
        float radius;
        bool flag;
        const char* name;
        std::vector<int32_t> list;
        size_t unknown;  // unknown-entry messages
        size_t expected; // "se esperaba" messages of a missing word
        size_t reported; // a value that is no number, a block left open
    };
    const Case cases[] = {
        {"{ int a 5 float radius 2.5 bool flag no string name \"x\" array<int> list\n{\n1\n2\n}\n}",
         5,
         2.5f,
         false,
         "x",
         {1, 2},
         0,
         0,
         0},
        {"{ radius 2.0 }", 10, 2.0f, true, "none", {}, 0, 0, 0},
        {"{ RADIUS 2 Flag off NAME \"y\" }", 10, 2.0f, false, "y", {}, 0, 0, 0},
        {"{ wrong radius 2.0 }", 10, 2.0f, true, "none", {}, 1, 0, 0},
        {"{ bogus thing { a 1 } a 3 }", 3, 1.5f, true, "none", {}, 3, 0, 0},
        {"{ a 1 a 2 }", 2, 1.5f, true, "none", {}, 0, 0, 0},
        {"{ int 7 int 8 }", 10, 1.5f, true, "none", {7, 8}, 0, 0, 0},
        {"{ int 7 list { 9 } int 8 }", 10, 1.5f, true, "none", {9, 8}, 0, 0, 0},
        {"{ a 4 }} a 6", 6, 1.5f, true, "none", {}, 1, 0, 1},
        {"a 4 }", 10, 1.5f, true, "none", {}, 1, 1, 0},
        {"{ a 7", 7, 1.5f, true, "none", {}, 0, 0, 1},
        {"{ a yes radius 3 }", 3, 1.5f, true, "none", {}, 0, 0, 1},
        {"{ a // comment\n 5 }", 5, 1.5f, true, "none", {}, 0, 0, 0},
        {"{ // comment\n a 1 /* c } */ REM x }\n name \"a}b\" }", 1, 1.5f, true, "a}b", {}, 0, 0, 0},
        {"", 10, 1.5f, true, "none", {}, 0, 1, 1},
        {"{ list { 1 2", 10, 1.5f, true, "none", {1, 2}, 0, 0, 2},
        {"{ list { \"text\" 3 } }", 10, 1.5f, true, "none", {3}, 0, 0, 1},
        {"{ array<string> list { } }", 10, 1.5f, true, "none", {}, 1, 0, 0},
    };
    CTraceCapture trace;
    for (const Case& c : cases)
    {
        size_t unknownBefore = CountLines(trace, "#¡[CQvEPropertyStruct]");
        size_t expectedBefore = CountLines(trace, "#![Engine] En el fichero");
        size_t reportedBefore = CountLines(trace, "#¡[Engine] En el fichero");
        SSmall s;
        ReadText(*SmallDesc(), c.text, &s);
        EXPECT_EQ(s.a, c.a) << c.text;
        EXPECT_FLOAT_EQ(s.radius, c.radius) << c.text;
        EXPECT_EQ(s.flag, c.flag) << c.text;
        EXPECT_STREQ(s.name.c_str(), c.name) << c.text;
        EXPECT_EQ(List(s), c.list) << c.text;
        EXPECT_EQ(CountLines(trace, "#¡[CQvEPropertyStruct]") - unknownBefore, c.unknown) << c.text;
        EXPECT_EQ(CountLines(trace, "#![Engine] En el fichero") - expectedBefore, c.expected) << c.text;
        EXPECT_EQ(CountLines(trace, "#¡[Engine] En el fichero") - reportedBefore, c.reported) << c.text;
    }
    EXPECT_TRUE(trace.Contains(
        "#¡[CQvEPropertyStruct] En un 'SMALL' de 'test.qobj:1', propiedad 'WRONG RADIUS'... no reconocida."));
    EXPECT_TRUE(
        trace.Contains("#¡[Engine] En el fichero 'test.qobj':1 se esperaba un número y se ha encontrado 'yes'"));
    EXPECT_TRUE(trace.Contains("#¡[Engine] En el fichero 'test.qobj':1 falta '}' al final de un 'array<INT>'."));
}

TEST_F(QvEPropertyStructReflectionTest, StructureWriterForms)
{
    SSmall s;
    s.a = -5;
    s.radius = 0.1f;
    s.flag = false;
    s.name = "Ana";
    s.list.Append(1);
    s.list.Append(2);
    EXPECT_EQ(WriteText(*SmallDesc(), &s),
              "\n{\n\tint a -5\n\tfloat radius 0.10000000\n\tbool flag no\n\tstring name \"Ana\"\n"
              "\tarray<int> list \n\t{\n\t\t1\n\t\t2\n\t}\n}");
    EXPECT_EQ(WriteText(*SmallDesc(), &s, 2).substr(0, 9), "\n\t\t{\n\t\t\ti");

    SSmall back;
    ReadText(*SmallDesc(), WriteText(*SmallDesc(), &s), &back);
    EXPECT_EQ(WriteText(*SmallDesc(), &back), WriteText(*SmallDesc(), &s));

    // Compact: one line, values by position; the later fields keep defaults.
    CQvEPropertyStruct pair("pair");
    int32_t one = 1, two = 2;
    pair.AddMember("first", 0, 0, CQvEPropertyInt::Instance(), &one);
    pair.AddMember("second", 0, 4, CQvEPropertyInt::Instance(), &two);
    pair.SetCompact(true);
    int32_t p[2] = {7, 8};
    EXPECT_EQ(WriteText(pair, p), "{ 7 8 }");
    ReadText(pair, "{ 3 }", p);
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[1], 2);
    ReadText(pair, "{ second 5 9 }", p);
    EXPECT_EQ(p[0], 9);
    EXPECT_EQ(p[1], 5);

    // "vector3" and "vector3nodrag" share one text.
    CQvEPropertyVector3 nodrag(false);
    float v[3] = {1.0f, -2.0f, 0.5f};
    EXPECT_EQ(WriteText(*CQvEPropertyVector3::Instance(), v), "{ 1.00000000 -2.00000000 0.50000000 }");
    EXPECT_EQ(WriteText(nodrag, v), WriteText(*CQvEPropertyVector3::Instance(), v));
    EXPECT_STREQ(nodrag.GetName(), "VECTOR3NODRAG");

    // Names that keep their case are written as stored.
    CQvEPropertyStruct consts("consts");
    consts.AddMemberPackedKeepCase("g_vAmbient", 0, CQvEPropertyFloat::Instance());
    consts.AddMemberPacked("Plain", 0, CQvEPropertyFloat::Instance());
    float c[2] = {1.0f, 2.0f};
    EXPECT_EQ(WriteText(consts, c), "\n{\n\tfloat g_vAmbient 1.00000000\n\tfloat plain 2.00000000\n}");
    float r[2] = {0.0f, 0.0f};
    ReadText(consts, "{ float G_VAMBIENT 4 PLAIN 5 }", r);
    EXPECT_EQ(r[0], 4.0f);
    EXPECT_EQ(r[1], 5.0f);
}

TEST_F(QvEPropertyStructReflectionTest, StructureLayoutDefaultsAndValues)
{
    CQvEPropertyStruct s("layout");
    s.AddMember("count", 0, 4, CQvEPropertyInt::Instance());
    s.AddMember("on", 0, 0, CQvEPropertyBool::Instance());
    EXPECT_EQ(s.GetValueSize(), 8u);

    CQvEPropertyStruct packed("packed");
    packed.AddMemberPacked("f", 0, CQvEPropertyFloat::Instance());
    int i = packed.AddMemberPacked("g", 0, CQvEPropertyFloat::Instance());
    EXPECT_EQ(packed.GetField(i).m_iOffset, 4);
    // Kinds that hold pointers are aligned for them.
    packed.AddMemberPacked("flag", 0, CQvEPropertyBool::Instance());
    int t = packed.AddMemberPacked("text", 0, CQvEPropertyString::Instance());
    EXPECT_EQ(packed.GetField(t).m_iOffset % alignof(CQvEString), 0);

    // Field ids: CRC-32 of "type name" as stored.
    EXPECT_EQ(s.GetField(0).m_uId, CQvEPropertyStruct::MakeFieldId("INT", "COUNT"));

    CQvEPropertyStruct d("defaults");
    int32_t big = 1024;
    d.AddMember("big", 0, 0, CQvEPropertyInt::Instance(), &big);
    d.AddMember("free", 0, 4, CQvEPropertyInt::Instance());
    d.AddMember("hidden", CQvEPropertyInstance::FLAG_NOT_SAVED, 8, CQvEPropertyInt::Instance(), &big);
    EXPECT_EQ(d.GetField(0).m_Default.GetByteCount(), 4u);
    EXPECT_FALSE(d.GetField(1).HasDefault());
    int32_t rec[3] = {1, 2, 3};
    d.SetDefaults(rec);
    EXPECT_EQ(rec[0], 1024);
    EXPECT_EQ(rec[1], 2);

    // A value with only some children; unknown ids change nothing; an unsaved
    // field goes back to its default even when the value carries it.
    CQvEPropertyValue v;
    CQvEPropertyValue& c0 = v.AddChild();
    c0.m_uId = d.GetField(1).m_uId;
    c0.SetInt32(77);
    CQvEPropertyValue& c1 = v.AddChild();
    c1.m_uId = 0x12345678;
    c1.SetInt32(5);
    CQvEPropertyValue& c2 = v.AddChild();
    c2.m_uId = d.GetField(2).m_uId;
    c2.SetInt32(9);
    int32_t rec2[3] = {5, 6, 7};
    d.FromValue(v, rec2);
    EXPECT_EQ(rec2[0], 1024);
    EXPECT_EQ(rec2[1], 77);
    EXPECT_EQ(rec2[2], 1024);

    // ToValue leaves unsaved fields unwritten; the editor's undo capture also
    // leaves out fields with flag 32.
    d.AddMember("noundo", CQvEPropertyInstance::FLAG_NO_UNDO, 4, CQvEPropertyInt::Instance());
    CQvEPropertyValue out;
    int32_t rec3[3] = {1, 2, 3};
    d.ToValue(out, rec3);
    ASSERT_EQ(out.GetChildCount(), 4u);
    EXPECT_EQ(out.GetChild(2).GetByteCount(), 0u);
    EXPECT_EQ(out.GetChild(3).GetUInt32(), 2u);
    CQvEObjectEditor::s_bCapturing = true;
    d.ToValue(out, rec3);
    CQvEObjectEditor::s_bCapturing = false;
    EXPECT_EQ(out.GetChild(3).GetByteCount(), 0u);
    EXPECT_EQ(d.GetShownChildCount(), 3);

    CQvEPropertyValue def;
    d.MakeDefaultValue(def);
    EXPECT_EQ(def.GetChild(0).GetUInt32(), 1024u);
    EXPECT_EQ(def.GetChild(1).GetUInt32(), 0xFFFFFFFFu);
    EXPECT_EQ(def.GetChild(1).m_uId, d.GetField(1).m_uId);

    d.m_pPostRead = [](void* record) -> uint32_t { return static_cast<uint32_t>(static_cast<int32_t*>(record)[0]); };
    int32_t rec4[3] = {0, 0, 0};
    EXPECT_EQ(d.Initialise(rec4), 1024u);
}

TEST_F(QvEPropertyStructReflectionTest, StructureCaptionsAndShownFields)
{
    struct SLabelled
    {
        CQvEString name;
        CQvEString other;
    };
    CQvEPropertyStruct s("gate");
    s.AddMember("name", 0, offsetof(SLabelled, name), CQvEPropertyString::Instance());
    s.AddMember("other", CQvEPropertyInstance::FLAG_HIDDEN, offsetof(SLabelled, other), CQvEPropertyString::Instance());
    s.AddMember("Name", 0, offsetof(SLabelled, other), CQvEPropertyString::Instance());
    s.SetLabelField("NAME");
    EXPECT_EQ(s.m_iLabelField, 2);
    s.SetLabelField("name");
    s.SetLabelField("missing");
    EXPECT_EQ(s.m_iLabelField, -1);
    s.SetLabelField("other");

    SLabelled rec;
    rec.other = "Stadium_Main_Entrance_01";
    CQvEPropertyValue v;
    s.ToValue(v, &rec);
    char text[256];
    s.GetCaption(text, sizeof(text), "GATE", "SCENE", v);
    EXPECT_STREQ(text, "GATE ...Entrance_01");
    rec.other = "Short";
    s.ToValue(v, &rec);
    s.GetCaption(text, sizeof(text), "GATE", "SCENE", v);
    EXPECT_STREQ(text, "GATE Short");

    EXPECT_FALSE(s.IsChildShown(v, 1));
    EXPECT_EQ(s.GetShownChildCount(), 2);
    CQvEString name, type;
    EXPECT_EQ(s.GetShownChild(1, name, type), CQvEPropertyString::Instance());
    EXPECT_STREQ(name.c_str(), "NAME");
    EXPECT_EQ(s.GetShownChild(2, name, type), nullptr);
}

TEST_F(QvEPropertyStructReflectionTest, BasicKinds)
{
    struct Case
    {
        CQvEProperty* p;
        std::vector<unsigned char> unset;
    };
    const Case unset[] = {
        {CQvEPropertyBool::Instance(), {255}},
        {CQvEPropertyInt::Instance(), {255, 255, 255, 255}},
        {CQvEPropertyFloat::Instance(), {255, 255, 255, 255}},
        {CQvEPropertyString::Instance(), {0}},
        {CQvEPropertyTexture::Instance(), {0}},
    };
    for (const Case& c : unset)
    {
        CQvEPropertyValue v;
        c.p->MakeUnsetValue(v);
        EXPECT_EQ(std::vector<unsigned char>(v.GetBytes(), v.GetBytes() + v.GetByteCount()), c.unset) << c.p->GetName();
    }
    int32_t minusOne = -1;
    CQvEPropertyValue m1, un;
    CQvEPropertyInt::Instance()->ToValue(m1, &minusOne);
    CQvEPropertyInt::Instance()->MakeUnsetValue(un);
    EXPECT_TRUE(CQvEPropertyValue::Equal(m1, un));

    CQvEPropertyValue a, b;
    a.SetFloat(1.0f);
    b.SetFloat(1.005f);
    EXPECT_TRUE(CQvEPropertyFloat::Instance()->Equal(a, b));
    b.SetFloat(1.02f);
    EXPECT_FALSE(CQvEPropertyFloat::Instance()->Equal(a, b));

    struct FloatCase
    {
        float value;
        const char* text;
    };
    const FloatCase floats[] = {
        {0.1f, "0.10000000"},
        {-2.5f, "-2.50000000"},
        {NAN, "0.00000000"},
        {1e20f, "100000002004087734272.00000000"},
        {INFINITY, "340282346638528859811704183484516925440.00000000"},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(WriteText(*CQvEPropertyFloat::Instance(), &c.value), c.text);

    CQvEString s("old");
    CQvEPropertyValue zero;
    zero.SetByte(0);
    CQvEPropertyString::Instance()->FromValue(zero, &s);
    EXPECT_STREQ(s.c_str(), "");
    unsigned char raw[3] = {'a', 'b', 'c'};
    CQvEPropertyValue noTerminator;
    noTerminator.SetBytes(raw, 3);
    CQvEPropertyString::Instance()->FromValue(noTerminator, &s);
    EXPECT_STREQ(s.c_str(), "abc");

    bool flag = false;
    CQvEPropertyValue set;
    set.SetByte(255);
    CQvEPropertyBool::Instance()->FromValue(set, &flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(WriteText(*CQvEPropertyBool::Instance(), &flag), "yes");
}

TEST_F(QvEPropertyStructReflectionTest, TexturesKeepTheirNameWithoutExtensionAndFolder)
{
    struct Case
    {
        const char* given;
        const char* stored;
    };
    const Case cases[] = {
        {"Textures\\Wall\\Brick.tga", "Wall\\Brick"},
        {"textures\\Brick", "textures\\Brick"},
        {"Grass.dds", "Grass"},
        {"data.old\\ball", "data.old\\ball"},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        CQvETexture tex;
        ReadText(*CQvEPropertyTexture::Instance(), std::string("\"") + c.given + "\"", &tex);
        EXPECT_STREQ(tex.GetName(), c.stored) << c.given;
        EXPECT_EQ(WriteText(*CQvEPropertyTexture::Instance(), &tex), std::string("\"") + c.stored + "\"");
    }
    CQvETexture one, two;
    CQvEPropertyTexture::Instance()->Assign(&one, "Stone");
    CQvEPropertyTexture::Instance()->Assign(&two, "STONE.png");
    EXPECT_EQ(one.m_pResource, two.m_pResource);
    EXPECT_EQ(one.m_pResource->m_uReferences, 2u);
}

TEST_F(QvEPropertyStructReflectionTest, ArraysAndButtons)
{
    CQvEPropertyArray* strings = CQvEPropertyArray::Get<CQvEString>(CQvEPropertyString::Instance());
    EXPECT_EQ(CQvEPropertyArray::Get<CQvEString>(CQvEPropertyString::Instance()), strings);
    EXPECT_EQ(CQvEProperty::Find("ARRAY<STRING>"), strings);
    EXPECT_TRUE(strings->IsArray());
    EXPECT_TRUE(strings->ChangesChildRows());

    TQvEDArray<CQvEString> names;
    names.Append(CQvEString("a"));
    names.Append(CQvEString("b"));
    names.Append(CQvEString("c"));
    CQvEPropertyValue v;
    strings->ToValue(v, &names);
    EXPECT_EQ(v.GetChildCount(), 3u);
    EXPECT_EQ(v.GetByteCount(), 0u);
    for (int i = 0; i < 2; ++i)
        v.AddChild().SetText("new");
    strings->FromValue(v, &names);
    ASSERT_EQ(names.count, 5u);
    EXPECT_STREQ(names[4].c_str(), "new");

    // Words where texts belong add nothing, and the reading ends.
    ReadText(*strings, "{ abc def }", &names);
    EXPECT_EQ(names.count, 0u);
    ReadText(*strings, "{ abc \"kept\" }", &names);
    ASSERT_EQ(names.count, 1u);
    EXPECT_STREQ(names[0].c_str(), "kept");

    CQvEPropertyId child;
    strings->GetChildId(v, 2, child);
    EXPECT_STREQ(child.m_szName, "2 STRING");
    EXPECT_EQ(child.m_pProperty, CQvEPropertyString::Instance());

    // A button is written as "nothing" and read back from exactly that word.
    CQvEPropertyButton button("botton_Hide", "ocultar", nullptr, nullptr);
    CQvEPropertyStruct s("with_button");
    s.AddMember("hide", 0, 0, &button);
    s.AddMember("n", 0, 0, CQvEPropertyInt::Instance());
    int32_t n = 4;
    EXPECT_EQ(WriteText(s, &n), "\n{\n\tbotton_hide hide nothing\n\tint n 4\n}");
    CTraceCapture trace;
    ReadText(s, "{ botton_hide hide NOTHING n 6 }", &n);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(CountLines(trace, "#!"), 0u);
    ReadText(s, "{ botton_hide hide something n 7 }", &n);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(CountLines(trace, "#![Engine] En el fichero 'test.qobj':0 se esperaba 'nothing'"), 1u);
}

TEST_F(QvEPropertyStructReflectionTest, ShaderParameterTypes)
{
    EXPECT_EQ(DescriptorForShaderType("uint"), CQvEPropertyInt::Uint());
    EXPECT_STREQ(ShaderTypeName(CQvEPropertyInt::Uint()), "uint");
    EXPECT_EQ(DescriptorForShaderType("Float3"), nullptr);
    EXPECT_EQ(DescriptorForShaderType("float3"), CQvEPropertyVector3::Instance());
    EXPECT_STREQ(ShaderTypeName(DescriptorForShaderType("Texture2D")), "sampler");
    struct Case
    {
        const char* type;
        const char* back;
    };
    const Case cases[] = {
        {"int", "int"},           {"float", "float"},     {"float2", "float2"},      {"float4", "float4"},
        {"float4x4", "float4x4"}, {"sampler", "sampler"}, {"TextureCube", "sampler"}};
    for (const Case& c : cases)
        EXPECT_STREQ(ShaderTypeName(DescriptorForShaderType(c.type)), c.back) << c.type;
    EXPECT_STREQ(ShaderTypeName(CQvEPropertyString::Instance()), "unknown");
    // The registry's own matrices and colour, found by their names.
    CQvEPropertyStruct matrix3("matrix3x3");
    CQvEPropertyStruct matrices("4xmatrix4x4");
    CQvEPropertyStruct color("color");
    EXPECT_EQ(DescriptorForShaderType("float3x3"), &matrix3);
    EXPECT_STREQ(ShaderTypeName(&matrix3), "float3x3");
    EXPECT_STREQ(ShaderTypeName(&matrices), "float4x4");
    EXPECT_STREQ(ShaderTypeName(&color), "float4");

    float m[16];
    ReadText(*BuildMatrix4x4Description(), "{ }", m);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[1], 0.0f);
    EXPECT_EQ(m[15], 1.0f);
    float w[4] = {9, 9, 9, 9};
    ReadText(*BuildVector4Description(), "{ 2 }", w);
    EXPECT_EQ(w[0], 2.0f);
    EXPECT_EQ(w[3], 1.0f);
}

TEST_F(QvEPropertyStructReflectionTest, ElementArraysResizeExactlyAndZeroFillPointers)
{
    TQvEDArray<int32_t*> pointers;
    CQvEPropertyArray::Resize<int32_t*>(&pointers, 2, true);
    pointers[0] = pointers[1] = reinterpret_cast<int32_t*>(&pointers);
    CQvEPropertyArray::Resize<int32_t*>(&pointers, 5, true);
    EXPECT_EQ(pointers.capacity, 5u);
    EXPECT_EQ(pointers[2], nullptr);
    EXPECT_EQ(pointers[4], nullptr);
    EXPECT_NE(pointers[1], nullptr);

    TQvEDArray<CQvEString> texts;
    CQvEPropertyArray::Resize<CQvEString>(&texts, 2, false);
    texts[0] = "kept";
    CQvEPropertyArray::Resize<CQvEString>(&texts, 5, false);
    EXPECT_STREQ(texts[0].c_str(), "kept");
    EXPECT_STREQ(texts[4].c_str(), "");
    texts[4] = "dropped";
    CQvEPropertyArray::Resize<CQvEString>(&texts, 2, false);
    CQvEPropertyArray::Resize<CQvEString>(&texts, 5, false);
    EXPECT_STREQ(texts[4].c_str(), "dropped");

    // Plain records: a new buffer holds default records, never raw bytes.
    struct SPlain
    {
        int32_t count;
        float scale = 2.0f;
    };
    TQvEDArray<SPlain> records;
    for (uint32_t n : {1u, 3u, 9u})
    {
        CQvEPropertyArray::Resize<SPlain>(&records, n, false);
        for (uint32_t i = 0; i < n; ++i)
        {
            EXPECT_EQ(records[i].count, 0) << n << " " << i;
            EXPECT_EQ(records[i].scale, 2.0f) << n << " " << i;
        }
    }
}

TEST_F(QvEPropertyStructReflectionTest, TranslatingATreeMovesEveryDraggablePositionAndFindsFields)
{
    struct SInner
    {
        CQvEVector3 at{1.0f, 1.0f, 1.0f};
        int32_t n = 0;
    };
    struct SPlaced
    {
        CQvEVector3 pos{2.0f, 0.0f, 3.0f};
        SInner inner;
        float weight = 4.0f;
    };
    CQvEPropertyStruct inner("inner_place");
    inner.AddMember("at", 0, offsetof(SInner, at), CQvEPropertyVector3::Instance());
    inner.AddMember("n", 0, offsetof(SInner, n), CQvEPropertyInt::Instance());
    CQvEPropertyStruct placed("placed");
    placed.AddMember("pos", 0, offsetof(SPlaced, pos), CQvEPropertyVector3::Instance());
    placed.AddMember("inner", 0, offsetof(SPlaced, inner), &inner);
    placed.AddMember("Weight", 0, offsetof(SPlaced, weight), CQvEPropertyFloat::Instance());

    SPlaced object;
    CQvEPropertyValue tree;
    placed.ToValue(tree, &object);
    EXPECT_TRUE(placed.TranslateTree(tree, CQvEVector3(1.0f, 0.5f, -2.0f)));
    SPlaced moved;
    placed.FromValue(tree, &moved);
    EXPECT_EQ(moved.pos, CQvEVector3(3.0f, 0.5f, 1.0f));
    EXPECT_EQ(moved.inner.at, CQvEVector3(2.0f, 1.5f, -1.0f));
    EXPECT_FLOAT_EQ(moved.weight, 4.0f);
    // A tree without positions has nothing to move.
    SSmall small;
    CQvEPropertyValue plain;
    SmallDesc()->ToValue(plain, &small);
    EXPECT_FALSE(SmallDesc()->TranslateTree(plain, CQvEVector3(1.0f, 0.0f, 0.0f)));

    // Fields by name without regard to case, and by key.
    int index = 7;
    EXPECT_TRUE(placed.FindFieldByName("weight", index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(placed.FindFieldByName("mass", index));
    EXPECT_EQ(index, -1);
    CQvEPropertyInstance* field = nullptr;
    ASSERT_TRUE(placed.FindFieldByKey(placed.GetField(1).m_uId, &field));
    EXPECT_EQ(field, &placed.GetField(1));
    EXPECT_FALSE(placed.FindFieldByKey(0x12345u, &field));
}
