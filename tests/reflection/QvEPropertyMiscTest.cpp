#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/QvECrc32.h"
#include "core/files/QvEFileManager.h"
#include "editor/QvEObjectEditor.h"
#include "reflection/QvEPropertyEditor.h"
#include "reflection/QvEPropertyEnum.h"
#include "reflection/QvEPropertyMisc.h"
#include "reflection/ReflectionSupport.h"
#include "reflection/TestTypes.h"
#include "render/QvEBatchRender.h"
#include "render/textures/QvETexture.h"
#include "scene/QvEScene.h"
#include "support/TraceCapture.h"

using QvEPropertyMiscReflectionTest = ReflectionTest;

TEST_F(QvEPropertyMiscReflectionTest, EnumerationsByName)
{
    CQvEPropertyEnum<uint32_t> blend("blend_op");
    blend.AddValue(1, "add");
    blend.AddValue(2, "subtract", true);
    blend.AddValue(3, "max");
    blend.AddValue(4, "add"); // a name keeps its first value
    EXPECT_EQ(blend.GetValueSize(), 4u);
    EXPECT_TRUE(blend.IsEnum());

    struct Case
    {
        const char* text;
        uint32_t value;
    };
    const Case cases[] = {
        {"\"add\"", 1},       {"\"subtract\"", 2}, {"\"Add\"", 0xFFFFFFFFu}, {"\"(null)\"", 0xFFFFFFFFu},
        {"add", 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        uint32_t v = 0;
        ReadText(blend, c.text, &v);
        EXPECT_EQ(v, c.value) << c.text;
    }
    uint32_t two = 2, seven = 7;
    EXPECT_EQ(WriteText(blend, &two), "\"subtract\"");
    EXPECT_EQ(WriteText(blend, &seven), "\"(null)\"");

    CQvEPropertyEnum<unsigned char> keys("keyboard");
    keys.AddValue(1, "KEY_ESC");
    EXPECT_EQ(keys.GetValueSize(), 1u);
    unsigned char key = 0xFF;
    EXPECT_EQ(WriteText(keys, &key), "\"(null)\"");
    key = 0;
    ReadText(keys, "\"nothing\"", &key);
    EXPECT_EQ(key, 0xFF);

    // Values carry the CRC-32 of the name, so they survive renumbering.
    CQvEPropertyEnum<uint32_t> renumbered("blend_op_v2");
    renumbered.AddValue(40, "add");
    CQvEPropertyValue value;
    uint32_t add = 1;
    blend.ToValue(value, &add);
    EXPECT_EQ(value.GetUInt32(), Crc32("add", 3));
    CQvEPropertyValue other;
    uint32_t add40 = 40;
    renumbered.ToValue(other, &add40);
    EXPECT_TRUE(CQvEPropertyValue::Equal(value, other));
    uint32_t target = 0;
    renumbered.FromValue(value, &target);
    EXPECT_EQ(target, 40u);
    blend.ToValue(value, &seven);
    EXPECT_EQ(value.GetUInt32(), 0xFFFFFFFFu);
    blend.FromValue(value, &target);
    EXPECT_EQ(target, 0xFFFFFFFFu);
    keys.FromValue(value, &key);
    EXPECT_EQ(key, 0xFF);

    EXPECT_TRUE(blend.IsHidden(2));
    EXPECT_EQ(blend.PositionOfValue(3), 2);
    EXPECT_EQ(blend.ValueOfName("max"), 3);
    EXPECT_EQ(blend.ValueOfName("MAX"), -1);

    CQvEObjectEditor editor;
    CQvETranslateTable::Get().Insert("PROPENUM_BLEND_MODE_add", "Suma");
    blend.ToValue(value, &add);
    char caption[64];
    blend.GetCaption(caption, sizeof(caption), "BLEND MODE", "PASS", value);
    EXPECT_STREQ(caption, "Suma");
}

TEST_F(QvEPropertyMiscReflectionTest, FlagBytes)
{
    CQvEPropertyFlags8 flags;
    struct Case
    {
        const char* text;
        unsigned char value;
    };
    const Case cases[] = {{"0x0a", 10}, {"0X0A", 10}, {"0xA", 10}, {"10", 10},    {"0x1ff", 0x1f},
                          {"ff", 255},  {"300", 44},  {"-1", 255}, {"0xzz", 255}, {"", 255}};
    for (const Case& c : cases)
    {
        unsigned char v = 0;
        ReadText(flags, c.text, &v);
        EXPECT_EQ(v, c.value) << c.text;
    }
    unsigned char ten = 10;
    EXPECT_EQ(WriteText(flags, &ten), "0x0a");
    CQvEPropertyValue value;
    flags.ToValue(value, &ten);
    EXPECT_EQ(value.GetByteCount(), 1u);
    flags.MakeUnsetValue(value);
    EXPECT_EQ(value.GetBytes()[0], 0xFF);
}

TEST_F(QvEPropertyMiscReflectionTest, ObjectListsCreateTheirKindsByName)
{
    CTestShapeList* list = BuildShapeList();
    EXPECT_EQ(list->FindClass("box"), 1);
    EXPECT_EQ(list->FindClass("SHAPE_BOX"), 1);
    EXPECT_EQ(list->FindClass("cone"), -1);
    EXPECT_STREQ(list->kinds[1]->GetName(), "SHAPE_BOX");

    CTraceCapture trace;
    const char* boxes[] = {"box { w 2 }", "\"BOX\" { w 2 }", "\"shape_box\"\n{\n\tfloat w 2\n}", "Box{ w 2 }"};
    for (const char* text : boxes)
    {
        CTestShape* shape = nullptr;
        ReadText(*list, text, &shape);
        ASSERT_NE(shape, nullptr) << text;
        EXPECT_EQ(shape->m_iKind, 1) << text;
        EXPECT_EQ(static_cast<CTestBox*>(shape)->m_fWidth, 2.0f) << text;
        EXPECT_EQ(list->ClassOf(shape), 1);
        delete shape;
    }
    EXPECT_EQ(CountLines(trace, "#¡") + CountLines(trace, "#!"), 0u);

    CTestShape* shape = nullptr;
    size_t before = trace.Lines().size();
    ReadText(*list, "\"\" { }", &shape);
    EXPECT_EQ(shape, nullptr);
    EXPECT_EQ(trace.Lines().size(), before);

    CQvEPropertyStruct holder("holder");
    holder.AddMember("shape", 0, 0, list);
    holder.AddMember("after", 0, sizeof(CTestShape*), CQvEPropertyInt::Instance());
    struct
    {
        CTestShape* shape = nullptr;
        int32_t after = 0;
    } rec;
    ReadText(holder, "{ shape shape \"cone\" { a 1 { b } } int after 3 }", &rec);
    EXPECT_EQ(rec.shape, nullptr);
    EXPECT_EQ(rec.after, 3);
    EXPECT_TRUE(
        trace.Contains("#¡[CQvEPropertyObject] En un 'SHAPE' de 'test.qobj', objeto de tipo 'CONE' no reconocido."));

    // A list without kinds refuses every name.
    CQvEPropertyObject<CTestShape> procedures("texture_procedure", 8);
    ReadText(procedures, "\"noise\" { }", &shape);
    EXPECT_EQ(shape, nullptr);
    EXPECT_EQ(CountLines(trace, "#¡[CQvEPropertyObject] En un 'TEXTURE_PROCEDURE'"), 1u);

    // Reading again replaces (and frees) the sub-object.
    int alive = CTestShape::s_iAlive;
    ReadText(*list, "circle { radius 3 }", &shape);
    ReadText(*list, "box { h 4 }", &shape);
    EXPECT_EQ(CTestShape::s_iAlive, alive + 1);
    CTestBox* box = static_cast<CTestBox*>(shape);
    EXPECT_EQ(box->m_fHeight, 4.0f);
    box->m_bSolid = false;
    EXPECT_EQ(WriteText(*list, &shape, 1), "\"BOX\"\n\t{\n\t\tfloat w 0.00000000\n\t\tfloat h 4.00000000\n\t}");

    // Through a value: a new sub-object of the kind; the unsaved field takes its default.
    CQvEPropertyValue value;
    list->ToValue(value, &shape);
    EXPECT_STREQ(value.GetText(), "BOX");
    EXPECT_STREQ(list->GetTypeName(value), "BOX");
    CTestShape* copy = nullptr;
    list->FromValue(value, &copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shape);
    EXPECT_EQ(static_cast<CTestBox*>(copy)->m_fHeight, 4.0f);
    EXPECT_TRUE(static_cast<CTestBox*>(copy)->m_bSolid);
    EXPECT_EQ(list->GetShownChildCount(), 3);

    // A member without a sub-object and one whose id is no kind.
    CTestShape* none = nullptr;
    EXPECT_EQ(WriteText(*list, &none), "\"\" { }");
    copy->m_iKind = 9;
    EXPECT_EQ(WriteText(*list, &copy), "\"\" { }");
    copy->m_iKind = 1;

    // An array of sub-objects grows with null members.
    CQvEPropertyArray* shapes = CQvEPropertyArray::Get<CTestShape*>(list);
    TQvEDArray<CTestShape*> arr;
    ReadText(*shapes, "{ \"CIRCLE\" { radius 2 } \"\" { } circle { } }", &arr);
    ASSERT_EQ(arr.count, 3u);
    EXPECT_EQ(static_cast<CTestCircle*>(arr[0])->m_fRadius, 2.0f);
    EXPECT_EQ(arr[1], nullptr);
    EXPECT_EQ(static_cast<CTestCircle*>(arr[2])->m_fRadius, 1.0f);
    for (CTestShape* s : arr)
        delete s;
    delete shape;
    delete copy;
}

TEST_F(QvEPropertyMiscReflectionTest, ReferencesToTypesPropertiesAndRenderers)
{
    int effect = RegisterTestEffect();
    CQvEPropertyObjectType types;
    int32_t index = 5;
    ReadText(types, "\"EFFECT\"", &index);
    EXPECT_EQ(index, effect);
    EXPECT_EQ(WriteText(types, &index), "\"EFFECT\"");
    ReadText(types, "\"effect\"", &index);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(WriteText(types, &index), "\"\"");
    index = 0;
    ReadText(types, "\"\"", &index);
    EXPECT_EQ(index, -1);

    CTraceCapture trace;
    CQvEPropertyProperty props;
    CQvEProperty* intDesc = CQvEPropertyInt::Instance();
    CQvEProperty* p = nullptr;
    ReadText(props, "\"int\"", &p);
    EXPECT_EQ(p, intDesc);
    EXPECT_EQ(WriteText(props, &p), "\"INT\"");
    ReadText(props, "\n\"no_such\"", &p);
    EXPECT_EQ(p, nullptr);
    EXPECT_TRUE(trace.Contains("#¡[CQvEPropertyProperty] En 'test.qobj:2' propiedad 'no_such' no encontrada."));
    EXPECT_EQ(WriteText(props, &p), "\"\"");

    CQvEBatchRender main(2, "main");
    CQvEBatchRender first(0, "alpha");
    CQvEBatchRender last(0, "alpha");
    CQvEBatchRender::s_pDefault = &main;
    CQvEPropertyBatchRender batches;
    CQvEBatchRender* r = nullptr;
    ReadText(batches, "\"alpha\"", &r);
    EXPECT_EQ(r, &last);
    ReadText(batches, "\"Alpha\"", &r);
    EXPECT_EQ(r, &main);
    EXPECT_EQ(WriteText(batches, &r), "\"main\"");
}

TEST_F(QvEPropertyMiscReflectionTest, ResourcesWithTheirParameterBlock)
{
    int effect = RegisterTestEffect();
    CQvEScene scene;
    CQvEGenericObject* glow = scene.CreateObject(effect);
    glow->SetName("glow");

    CQvEPropertyResource* plain = CQvEPropertyResource::Create(effect);
    CQvEProperty::AddOwned(plain);
    EXPECT_STREQ(plain->GetName(), "resource_EFFECT");
    CQvEResourcePtr ref;
    ReadText(*plain, "\"glow\"", &ref);
    EXPECT_EQ(ref.Get(), glow);
    EXPECT_EQ(glow->m_iRefCount, 1);
    EXPECT_EQ(WriteText(*plain, &ref), "\"glow\"");
    ReadText(*plain, "\"missing\"", &ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(glow->m_iRefCount, 0);
    EXPECT_EQ(WriteText(*plain, &ref), "\"\"");

    CQvEPropertyResourceEx ex;
    ex.Bind(effect, TestEffectParamsOffset());
    EXPECT_STREQ(ex.GetName(), "resource_ex_EFFECT");
    SQvEResourceEx m;
    ReadText(ex, "\"glow\"\n{\n\tfloat power 2\n\tint passes 3\n}", &m);
    ASSERT_EQ(m.m_Resource.Get(), glow);
    ASSERT_EQ(m.m_arrParams.count, 8u);
    EXPECT_EQ(WriteText(ex, &m, 1), "\"glow\"\n\t{\n\t\tfloat power 2.00000000\n\t\tint passes 3\n\t}");

    CQvEPropertyValue value;
    ex.ToValue(value, &m);
    EXPECT_STREQ(value.GetText(), "glow");
    EXPECT_EQ(value.GetChildCount(), 2u);
    SQvEResourceEx back;
    ex.FromValue(value, &back);
    EXPECT_EQ(WriteText(ex, &back), WriteText(ex, &m));

    // A parameter that the resource no longer has is refused by the reader.
    CTraceCapture trace;
    static_cast<CTestEffect*>(glow)->m_Params.GetField(0).m_Name = "STRENGTH";
    ReadText(ex, "\"glow\" { float power 5 int passes 4 }", &m);
    EXPECT_GE(CountLines(trace, "#¡[CQvEPropertyStruct] En un 'TEST_EFFECT_PARAMS'"), 1u);
    int32_t passes;
    std::memcpy(&passes, &m.m_arrParams[4], 4);
    EXPECT_EQ(passes, 4);

    // Without the resource the block is left to the enclosing reader.
    CQvEPropertyStruct holder("holder");
    holder.AddMember("fx", 0, 0, &ex);
    SQvEResourceEx h;
    ReadText(holder, "{ resource_ex_effect fx \"gone\" { float power 1 } }", &h);
    EXPECT_EQ(h.m_Resource.Get(), nullptr);
    EXPECT_EQ(h.m_arrParams.count, 0u);
    EXPECT_EQ(WriteText(ex, &h), "\"\"");
    EXPECT_GE(CountLines(trace, "#¡[CQvEPropertyStruct] En un 'HOLDER'"), 1u);
}

// Effects whose constants are of object kinds (a string, an array, a
// texture), or that have no constants at all.
template <bool kBare> class CObjectsEffect : public CQvEGenericObject
{
public:
    CObjectsEffect() : m_Params("objects_effect_params")
    {
        if (kBare)
            return;
        m_Params.AddMemberPacked("label", 0, CQvEPropertyString::Instance());
        m_Params.AddMemberPacked("list", 0, CQvEPropertyArray::Get<int32_t>(CQvEPropertyInt::Instance()));
        m_Params.AddMemberPacked("tex", 0, CQvEPropertyTexture::Instance());
    }
    CQvEPropertyStruct m_Params;
};

int32_t ObjectsEffectParamsOffset()
{
    CObjectsEffect<true> probe;
    return static_cast<int32_t>(reinterpret_cast<char*>(&probe.m_Params) - reinterpret_cast<char*>(&probe));
}

TEST_F(QvEPropertyMiscReflectionTest, ParameterBlocksHoldObjectValues)
{
    int rich = RegisterTestType("richfx", 0x1, []() -> CQvEGenericObject* { return new CObjectsEffect<false>; });
    CQvEScene scene;
    scene.CreateObject(rich)->SetName("rich");
    CQvEPropertyResourceEx ex;
    ex.Bind(rich, ObjectsEffectParamsOffset());

    // In a child: before blocks held real values, the array's reader called
    // through a table of operations that zero bytes do not have.
    EXPECT_EXIT(
        {
            SQvEResourceEx m;
            SQvEResourceEx probe;
            ReadText(ex, WriteText(ex, &probe), &m); // any text that names no resource
            ReadText(ex, "\"rich\" { string label \"hola\" array<int> list { 4 5 } texture tex \"wood\" }", &m);
            std::_Exit(m.m_arrParams.count ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    SQvEResourceEx m;
    ReadText(ex, "\"rich\" { string label \"hola\" array<int> list { 4 5 } texture tex \"wood\" }", &m);
    const std::string written = WriteText(ex, &m);
    EXPECT_NE(written.find("\"hola\""), std::string::npos) << written;
    EXPECT_NE(written.find("\"wood\""), std::string::npos) << written;
    EXPECT_NE(written.find("4"), std::string::npos) << written;

    // Copies and values carry the objects, not their bytes.
    SQvEResourceEx copy(m);
    EXPECT_EQ(WriteText(ex, &copy), written);
    CQvEPropertyValue value;
    ex.ToValue(value, &m);
    SQvEResourceEx fromValue;
    ex.FromValue(value, &fromValue);
    EXPECT_EQ(WriteText(ex, &fromValue), written);

    // Resetting the block ends its values: the texture loses the references.
    const CQvETexture* tex = reinterpret_cast<const CQvETexture*>(
        &m.m_arrParams[static_cast<CObjectsEffect<false>*>(m.m_Resource.Get())->m_Params.GetField(2).m_iOffset]);
    CQvETextureResource* record = tex->m_pResource;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_uReferences, 3u);
    ReadText(ex, "\"rich\" { }", &m);
    copy.ClearBlock();
    EXPECT_EQ(record->m_uReferences, 1u) << "the one of the last block that holds it";
}

// A resource whose parameter structure is empty still writes its braces, and
// the reader reads them: what follows in the enclosing record is kept.
TEST_F(QvEPropertyMiscReflectionTest, EmptyParameterBlocksRoundTrip)
{
    int bare = RegisterTestType("barefx", 0x1, []() -> CQvEGenericObject* { return new CObjectsEffect<true>; });
    CQvEScene scene;
    scene.CreateObject(bare)->SetName("bare");
    CQvEPropertyResourceEx ex;
    ex.Bind(bare, ObjectsEffectParamsOffset());
    struct SHolder
    {
        SQvEResourceEx fx;
    };
    CQvEPropertyStruct inner("inner");
    inner.AddMember("fx", 0, 0, &ex);
    CQvEPropertyStruct outer("outer");
    outer.AddMember("in", 0, 0, &inner);
    outer.AddMember("after", 0, sizeof(SHolder), CQvEPropertyInt::Instance());
    struct
    {
        SHolder in;
        int32_t after = 0;
    } rec, back;
    ReadText(ex, "\"bare\" { }", &rec.in.fx);
    ASSERT_NE(rec.in.fx.m_Resource.Get(), nullptr);
    rec.after = 9;
    ReadText(outer, WriteText(outer, &rec), &back);
    EXPECT_NE(back.in.fx.m_Resource.Get(), nullptr);
    EXPECT_EQ(back.after, 9) << WriteText(outer, &rec);
}

TEST_F(QvEPropertyMiscReflectionTest, PropertyValuesOfObjectTypes)
{
    int effect = RegisterTestEffect();
    CQvEPropertyObjectPropertyValue opv;
    opv.CreatePerType();
    ASSERT_EQ(opv.perType.count, 1u);
    EXPECT_STREQ(opv.perType[0]->GetName(), "PROPERTY_VALUEEFFECT");

    const std::string text = "\"EFFECT\"\n{\n\t\"LEVEL\"\n\t{\n\t\t2.50000000\n\t}\n}";
    CQvEPropertyValue member;
    ReadText(opv, text, &member);
    EXPECT_EQ(member.GetUInt32(), static_cast<uint32_t>(effect));
    ASSERT_EQ(member.GetChildCount(), 1u);
    EXPECT_EQ(member.GetChild(0).GetChild(0).GetFloat(), 2.5f);
    EXPECT_EQ(WriteText(opv, &member), text);

    CQvEPropertyId child;
    opv.GetChildId(member, 0, child);
    EXPECT_STREQ(child.m_szName, "property");
    EXPECT_EQ(child.m_pProperty, opv.perType[0]);
    opv.perType[0]->GetChildId(member.GetChild(0), 0, child);
    EXPECT_STREQ(child.m_szName, "LEVEL");

    CTraceCapture trace;
    CQvEPropertyValue bad;
    ReadText(opv, "\"WALL\" { \"LEVEL\" { 1 } }", &bad);
    EXPECT_EQ(bad.GetByteCount(), 0u);
    EXPECT_TRUE(trace.Contains(
        "#¡[CQvEPropertyObjectPropertyValue] En el fichero 'test.qobj', tipo de objeto 'WALL' no reconocido."));
    ReadText(opv, "\"EFFECT\" { \"COLOUR\" { 1 } }", &bad);
    EXPECT_EQ(bad.GetChildCount(), 0u);
    EXPECT_TRUE(trace.Contains(
        "#¡[CQvEPropertyPropertyValue] En el fichero 'test.qobj', propiedad 'COLOUR' no encontrada en 'EFFECT'."));
    EXPECT_EQ(WriteText(opv, &bad), "\"\" { }");
    bad.SetUInt32(7);
    bad.AddChild();
    EXPECT_EQ(WriteText(opv, &bad), "\"\" { }");

    // A type that cannot make an object to read into: the value is passed
    // over and the entries behind it are still read.
    int bare = RegisterTestType("bare", 0, nullptr);
    CQvEPropertyPropertyValue pv(bare);
    struct SHolder
    {
        CQvEPropertyValue value;
        int32_t n = 0;
    };
    CQvEPropertyStruct holder("pv_holder");
    holder.AddMember("value", 0, 0, &pv);
    holder.AddMember("n", 0, static_cast<int32_t>(sizeof(CQvEPropertyValue)), CQvEPropertyInt::Instance());
    SHolder h;
    size_t expected = CountLines(trace, "#![Engine]");
    ReadText(holder, "{ value \"NAME\" { \"x\" } n 4 }", &h);
    EXPECT_EQ(h.n, 4);
    EXPECT_EQ(h.value.GetChildCount(), 0u);
    EXPECT_EQ(CountLines(trace, "#![Engine]"), expected);
}

TEST_F(QvEPropertyMiscReflectionTest, GridsOfCells)
{
    CQvEPropertyArray2D<int32_t> grid(CQvEPropertyInt::Instance());
    EXPECT_STREQ(grid.GetName(), "ARRAY2D<INT>");
    SQvEArray2D<int32_t> g;
    g.Resize(2, 3);
    for (int k = 0; k < 6; ++k)
        g.m_pCells[k] = k * 10;
    EXPECT_EQ(WriteText(grid, &g), "\n{\n\tncols 2\n\tnrows 3\n\t0\n\t10\n\t20\n\t30\n\t40\n\t50\n}");

    SQvEArray2D<int32_t> r;
    ReadText(grid, WriteText(grid, &g), &r);
    ASSERT_EQ(r.CellCount(), 6u);
    EXPECT_EQ(r.m_pCells[5], 50);
    // Values beyond the last cell start again at the first.
    ReadText(grid, "{ ncols 2 nrows 3 1 2 3 4 5 6 7 8 }", &r);
    EXPECT_EQ(r.m_pCells[0], 7);
    EXPECT_EQ(r.m_pCells[1], 8);
    EXPECT_EQ(r.m_pCells[2], 3);

    CQvEPropertyValue value;
    grid.ToValue(value, &r);
    EXPECT_EQ(value.GetChildCount(), 6u);
    CQvEPropertyId child;
    grid.GetChildId(value, 5, child);
    EXPECT_STREQ(child.m_szName, "INT (1,2)");
    SQvEArray2D<int32_t> fromValue;
    grid.FromValue(value, &fromValue);
    EXPECT_EQ(fromValue.m_uCols, 2u);
    EXPECT_EQ(fromValue.m_pCells[0], 7);

    // No cells: the values are passed over to the brace, with a message.
    CTraceCapture trace;
    CQvEPropertyStruct holder("holder");
    holder.AddMember("tiles", 0, 0, &grid);
    holder.AddMember("after", 0, sizeof(SQvEArray2D<int32_t>), CQvEPropertyInt::Instance());
    struct
    {
        SQvEArray2D<int32_t> tiles;
        int32_t after = 0;
    } rec;
    ReadText(holder, "{ tiles { ncols 0 nrows 4 1 2 3 } int after 5 }", &rec);
    EXPECT_EQ(rec.tiles.CellCount(), 0u);
    EXPECT_EQ(rec.after, 5);
    EXPECT_EQ(CountLines(trace, "#¡[CQvEPropertyArray2D]"), 1u);
    ReadText(holder, "{ tiles { ncols -3 nrows 2 9 } after 6 }", &rec);
    EXPECT_EQ(rec.tiles.CellCount(), 0u);
    EXPECT_EQ(rec.after, 6);
    // A damaged size asks for no memory it cannot have: the grid stays empty.
    ReadText(holder, "{ tiles { ncols 2000000000 nrows 2000000000 1 2 } after 7 }", &rec);
    EXPECT_EQ(rec.tiles.CellCount(), 0u);
    EXPECT_EQ(rec.after, 7);
    EXPECT_EQ(CountLines(trace, "#¡[CQvEPropertyArray2D]"), 3u);
    EXPECT_NE(trace.Lines().back().find("la rejilla de 2000000000 x 2000000000 celdas es demasiado grande"),
              std::string::npos);
    // An unclosed grid ends with the text.
    ReadText(grid, "{ ncols 1 nrows 1 4", &r);
    EXPECT_EQ(r.m_pCells[0], 4);
}

// Cells of a braced kind: a grid without cells passes over whole cells, so
// the grid after it is still read; and the size cap counts bytes, not cells.
struct SBracedCell
{
    int32_t v = 0;
    char pad[196] = {};
};

TEST_F(QvEPropertyMiscReflectionTest, GridsOfBracedCells)
{
    CQvEPropertyStruct cell("cell");
    cell.AddMember("v", 0, offsetof(SBracedCell, v), CQvEPropertyInt::Instance());
    CQvEPropertyArray2D<SBracedCell> grid(&cell);
    CQvEPropertyStruct holder("holder");
    holder.AddMember("first", 0, 0, &grid);
    holder.AddMember("second", 0, sizeof(SQvEArray2D<SBracedCell>), &grid);
    struct
    {
        SQvEArray2D<SBracedCell> first, second;
    } rec;
    CTraceCapture trace;
    ReadText(holder,
             "{ first { ncols 0 nrows 1 { int v 1 } { int v 2 } }\n"
             "  second { ncols 1 nrows 2 { int v 3 } { int v 4 } } }",
             &rec);
    EXPECT_EQ(rec.first.CellCount(), 0u);
    ASSERT_EQ(rec.second.CellCount(), 2u);
    EXPECT_EQ(rec.second.m_pCells[0].v, 3);
    EXPECT_EQ(rec.second.m_pCells[1].v, 4);

    // 4096 x 4096 cells of 200 bytes would be over 3 GB from a few bytes of text.
    ASSERT_FALSE(SQvEArray2D<SBracedCell>::Fits(4096, 4096));
    EXPECT_TRUE(SQvEArray2D<int32_t>::Fits(4096, 4096));
    // Counts whose product with the cell size wraps to nothing.
    EXPECT_FALSE(SQvEArray2D<int32_t>::Fits(0x80000000u, 0x80000000u));
    EXPECT_TRUE(SQvEArray2D<int32_t>::Fits(0, 0xFFFFFFFFu));
    ReadText(grid, "{ ncols 4096 nrows 4096 }", &rec.first);
    EXPECT_EQ(rec.first.CellCount(), 0u);
    EXPECT_NE(trace.Lines().back().find("la rejilla de 4096 x 4096 celdas es demasiado grande"), std::string::npos);
}

TEST_F(QvEPropertyMiscReflectionTest, AddressesAndInputCodes)
{
    CQvEPropertyIPAdress ip;
    uint32_t address = 0xC0A80102u;
    EXPECT_EQ(WriteText(ip, &address), "192.168.1.2");
    uint32_t back = 0;
    ReadText(ip, WriteText(ip, &address), &back);
    EXPECT_EQ(back, address);
    ReadText(ip, "10 0 0 1", &back);
    EXPECT_EQ(back, 0x0A000001u);

    CQvEPropertyInputControl input;
    uint32_t code = 4294967295u;
    EXPECT_EQ(WriteText(input, &code), "-1");
    uint32_t read = 0;
    ReadText(input, "-1", &read);
    EXPECT_EQ(read, 4294967295u);
}

TEST_F(QvEPropertyMiscReflectionTest, EditorDrivenKindsKeepPlainTextForms)
{
    CQvEPropertyYaw yaw;
    struct Case
    {
        const char* text;
        float radians;
    };
    const Case cases[] = {{"90", 1.5707964f}, {"6.0", 6.0f}, {"-7.0", -7.0f * 0.017453292f}, {"-6.2", -6.2f}};
    for (const Case& c : cases)
    {
        float v = 0;
        ReadText(yaw, c.text, &v);
        EXPECT_FLOAT_EQ(v, c.radians) << c.text;
    }
    float ninety = 0;
    ReadText(yaw, "90", &ninety);
    EXPECT_EQ(WriteText(yaw, &ninety), "1.57079637");
    // An angle past a full turn is written within one, so it reads back as
    // radians and not as degrees.
    float turned = 7.0f;
    float again = 0;
    ReadText(yaw, WriteText(yaw, &turned), &again);
    EXPECT_NEAR(std::fmod(again, 6.2831855f), 7.0f - 6.2831855f, 1e-5f);
    CQvEPropertyValue value;
    yaw.ToValue(value, &turned);
    yaw.FromValue(value, &again);
    EXPECT_NEAR(again, 7.0f - 6.2831855f, 1e-5f);

    CQvEPropertyComboBox combo("combo_select_objects", nullptr);
    EXPECT_EQ(WriteText(combo, nullptr), "nothing");
    CTraceCapture trace;
    ReadText(combo, "nothing", nullptr);
    EXPECT_EQ(CountLines(trace, "#!"), 0u);

    CQvEPropertyPath path("cyclic_path", true, CQvEPropertyVector3::Instance());
    EXPECT_STREQ(path.GetName(), "CYCLIC_PATH");
    TQvEDArray<CQvEVector3> points;
    ReadText(path, "{ { 1 2 3 } { 4 5 6 } }", &points);
    ASSERT_EQ(points.count, 2u);
    EXPECT_EQ(points[1].z, 6.0f);
    EXPECT_EQ(WriteText(path, &points),
              "\n{\n\t{ 1.00000000 2.00000000 3.00000000 }\n\t{ 4.00000000 5.00000000 6.00000000 }\n}");
    CQvEPropertyValue a, b;
    path.ToValue(a, &points);
    points[0].x += 0.9f;
    path.ToValue(b, &points);
    EXPECT_TRUE(path.Equal(a, b));
    points[0].x += 0.2f;
    path.ToValue(b, &points);
    EXPECT_FALSE(path.Equal(a, b));

    CQvEPropertyStringFrom from("ui_element_name");
    from.Bind(0, "name", true);
    EXPECT_TRUE(from.IsStringFrom());
    CQvEString text;
    ReadText(from, "\"Panel 1\"", &text);
    EXPECT_STREQ(text.c_str(), "Panel 1");
    CQvEObjectEditor editor;
    CQvETranslateTable::Get().Insert("PROPENUM_PARENT_PANEL_1", "Panel uno");
    CQvEPropertyValue v;
    from.ToValue(v, &text);
    char caption[64];
    from.GetCaption(caption, sizeof(caption), "PARENT", "UI", v);
    EXPECT_STREQ(caption, "Panel uno");
}

TEST_F(QvEPropertyMiscReflectionTest, ValueTrees)
{
    CQvEPropertyValue a, b;
    for (int i = 0; i < 5; ++i)
    {
        a.AddChild().SetInt32(i);
        b.AddChild().SetInt32(i);
    }
    a.m_uId = 1;
    b.GetChild(0).m_uId = 99;
    EXPECT_TRUE(CQvEPropertyValue::Equal(a, b));
    b.GetChild(1).SetInt32(10);
    b.GetChild(4).AddChild();
    TQvEDArray<uint32_t> diff;
    EXPECT_TRUE(CQvEPropertyValue::DiffChildren(diff, a, b));
    EXPECT_EQ(std::vector<uint32_t>(diff.begin(), diff.end()), (std::vector<uint32_t>{1, 4}));
    b.AddChild();
    EXPECT_FALSE(CQvEPropertyValue::DiffChildren(diff, a, b));
    EXPECT_EQ(diff.count, 0u);

    CQvEPropertyValue tree;
    tree.SetText("OLD");
    tree.AddChild().SetText("old");
    tree.AddChild().SetText("OLDER");
    tree.AddChild().SetText("");
    tree.GetChild(2).AddChild().SetText("OLD");
    EXPECT_TRUE(tree.ReplaceText("OLD", "NEW"));
    EXPECT_STREQ(tree.GetText(), "NEW");
    EXPECT_STREQ(tree.GetChild(0).GetText(), "old");
    EXPECT_STREQ(tree.GetChild(1).GetText(), "OLDER");
    EXPECT_STREQ(tree.GetChild(2).GetChild(0).GetText(), "NEW");
    EXPECT_FALSE(tree.ReplaceText("OLD", "NEW"));

    CQvEPropertyValue two;
    two.AddChild().SetInt32(1);
    two.AddChild().SetInt32(2);
    CQvEPropertyValue zero;
    zero.SetInt32(0);
    two.InsertChild(zero, 0);
    EXPECT_EQ(two.GetChildCount(), 3u);
    EXPECT_EQ(two.GetChild(0).GetUInt32(), 0u);
    two.InsertChild(two.GetChild(2), 1);
    EXPECT_EQ(two.GetChild(1).GetUInt32(), 2u);
    two.RemoveChild(0, true);
    EXPECT_EQ(two.GetChild(0).GetUInt32(), 2u);
    EXPECT_EQ(two.GetChildCount(), 3u);
    two.RemoveChild(0, false);
    EXPECT_EQ(two.GetChild(0).GetUInt32(), 2u);
    EXPECT_EQ(two.GetChild(1).GetUInt32(), 1u);

    // Paths follow the descriptors' child names.
    CQvEPropertyStruct outer("outer");
    CQvEPropertyArray* ints = CQvEPropertyArray::Get<int32_t>(CQvEPropertyInt::Instance());
    outer.AddMember("values", 0, 0, ints);
    TQvEDArray<int32_t> values;
    values.Append(5);
    values.Append(6);
    CQvEPropertyValue root;
    outer.ToValue(root, &values);
    TQvEDArray<CQvEPropertyId> path;
    EXPECT_EQ(CQvEPropertyValue::FindByPath(&outer, path, &root), &root);
    CQvEPropertyId step;
    step.SetName("VALUES");
    step.m_pProperty = ints;
    path.Append(step);
    step.SetName("1 INT");
    step.m_pProperty = CQvEPropertyInt::Instance();
    path.Append(step);
    CQvEPropertyValue* found = CQvEPropertyValue::FindByPath(&outer, path, &root);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetUInt32(), 6u);
    path[1].SetName("2 INT");
    EXPECT_EQ(CQvEPropertyValue::FindByPath(&outer, path, &root), nullptr);
}

TEST_F(QvEPropertyMiscReflectionTest, ObjectFilesLoadByTheirTypeName)
{
    int effect = RegisterTestEffect();
    std::string pattern = (std::filesystem::temp_directory_path() / "qvobj-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::filesystem::create_directories(pattern + "/effects");
    std::ofstream(pattern + "/effects/glow2.qobj", std::ios::binary) << "EFFECT \n{\n\tfloat level 0.25\n}";
    std::ofstream(pattern + "/effects/other.qobj", std::ios::binary) << "SHADER \n{\n}";
    // Object files outside the data folder, which names from data may not reach.
    std::ofstream(pattern + "/outside.qobj", std::ios::binary) << "EFFECT \n{\n\tfloat level 0.5\n}";
    std::string folder = pattern;
    std::replace(folder.begin(), folder.end(), '/', '\\');
    CQvEFileManager::PushDirectory(folder.c_str());
    {
        CTraceCapture trace;
        CQvEScene scene;
        CQvEGenericObject* glow = scene.FindResource(effect, "glow2");
        ASSERT_NE(glow, nullptr);
        EXPECT_STREQ(glow->GetName().c_str(), "glow2");
        EXPECT_EQ(static_cast<CTestEffect*>(glow)->m_fLevel, 0.25f);
        EXPECT_EQ(scene.FindResource(effect, "GLOW2"), glow); // found again by name, not loaded twice
        EXPECT_EQ(scene.FindResource(effect, "other"), nullptr);
        EXPECT_TRUE(trace.Contains("#¡[Engine] En 'EFFECTs\\other.qobj' tipo de objeto 'SHADER' no esperado."));
        EXPECT_EQ(scene.FindResource(effect, "absent"), nullptr);
        const std::string outside = pattern + "\\outside";
        for (const char* bad : {"..\\outside", "../outside", "sub\\..\\..\\outside", outside.c_str()})
        {
            EXPECT_EQ(scene.FindResource(effect, bad), nullptr) << bad;
            EXPECT_TRUE(trace.Contains(std::string("#¡[Engine] Nombre de recurso no v\xE1lido: '") + bad + "'")) << bad;
        }
    }
    CQvEFileManager::PopDirectory();
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
