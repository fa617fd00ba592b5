#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "core/math/QvEMath.h"
#include "reflection/QvEPropertyEditor.h"
#include "reflection/QvEPropertyEnum.h"
#include "reflection/QvEPropertyMisc.h"
#include "reflection/ReflectionSupport.h"
#include "reflection/TestTypes.h"
#include "render/QvEBatchRender.h"
#include "render/textures/QvETexture.h"
#include "scene/QvEScene.h"
#include "support/TraceCapture.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

struct SInner
{
    int32_t count = 0;
    CQvEString label;
};

struct SEverything
{
    bool b = false;
    int32_t i = 0;
    float f = 0.0f;
    float f255 = 0.0f;
    CQvEString s;
    CQvEString model;
    CQvETexture tex;
    CQvEResourcePtr res;
    TQvEDArray<int32_t> ints;
    TQvEDArray<CQvEString> strs;
    SInner inner;
    CQvEVector3 pos;
    CQvEVector4 v4;
    float matrix[16] = {};
    uint32_t mode = 0;
    unsigned char key = 0;
    unsigned char flags = 0;
    CTestShape* shape = nullptr;
    TQvEDArray<CTestShape*> shapes;
    int32_t type = 0;
    CQvEProperty* prop = nullptr;
    CQvEBatchRender* batch = nullptr;
    SQvEResourceEx fx;
    CQvEPropertyValue opv;
    CQvEPropertyValue pv;
    SQvEArray2D<int32_t> grid;
    uint32_t ip = 0;
    uint32_t input = 0;
    CQvEString from;
    CQvEString clic;
    CQvEString font;
    float yaw = 0.0f;
    TQvEDArray<CQvEVector3> path;
    TQvEDArray<CQvEVector2> curve;
    float speed = 0.0f;

    ~SEverything()
    {
        delete shape;
        for (CTestShape* p : shapes)
            delete p;
    }
};

// Every kind of descriptor, built as a registry would.
class QvEPropertyGoldenTest : public ReflectionTest
{
protected:
    void SetUp() override
    {
        m_iEffect = RegisterTestEffect();
        m_pScene = new CQvEScene;
        CQvEGenericObject* glow = m_pScene->CreateObject(m_iEffect);
        glow->SetName("glow");
        m_pBatch = new CQvEBatchRender(2, "particles");
        CQvEBatchRender::s_pDefault = m_pBatch;

        Own(m_pFloat255 = new CQvEPropertyFloat255("float255"));
        Own(m_pModel = new CQvEPropertyFileNameExtension("qom", "Models", false));
        Own(m_pButton = new CQvEPropertyButton("botton_Test", "probar", nullptr, nullptr));
        Own(m_pInner = new CQvEPropertyStruct("inner"));
        m_pInner->AddMember("count", 0, offsetof(SInner, count), CQvEPropertyInt::Instance());
        m_pInner->AddMember("label", 0, offsetof(SInner, label), CQvEPropertyString::Instance());
        Own(m_pMode = new CQvEPropertyEnum<uint32_t>("blend_op"));
        m_pMode->AddValue(1, "add");
        m_pMode->AddValue(2, "subtract");
        Own(m_pKey = new CQvEPropertyEnum<unsigned char>("keyboard"));
        m_pKey->AddValue(27, "KEY_ESC");
        Own(m_pFlags = new CQvEPropertyFlags8);
        Own(m_pType = new CQvEPropertyObjectType);
        Own(m_pProp = new CQvEPropertyProperty);
        Own(m_pBatchDesc = new CQvEPropertyBatchRender);
        Own(m_pFx = new CQvEPropertyResourceEx);
        m_pFx->Bind(m_iEffect, TestEffectParamsOffset());
        Own(m_pOpv = new CQvEPropertyObjectPropertyValue);
        m_pOpv->CreatePerType();
        Own(m_pGrid = new CQvEPropertyArray2D<int32_t>(CQvEPropertyInt::Instance()));
        Own(m_pIp = new CQvEPropertyIPAdress);
        Own(m_pInput = new CQvEPropertyInputControl);
        Own(m_pFrom = new CQvEPropertyStringFrom("ui_element_name"));
        Own(m_pClic = new CQvEPropertyStringFromClic("graf_test_name"));
        Own(m_pFont = new CQvEPropertyFontName);
        Own(m_pCombo = new CQvEPropertyComboBox("combo_select_objects", nullptr));
        Own(m_pYaw = new CQvEPropertyYaw);
        Own(m_pPath = new CQvEPropertyPath("path", false, CQvEPropertyVector3::Instance()));
        Own(m_pFunction = new CQvEPropertyFunction);
        Own(m_pColor = new CQvEPropertyColorFunction);
        m_pColor->AddMember("speed", 0, 0, CQvEPropertyFloat::Instance());

        typedef SEverything E;
        CQvEPropertyStruct* s = new CQvEPropertyStruct("everything");
        Own(m_pAll = s);
        s->AddMember("b", 0, offsetof(E, b), CQvEPropertyBool::Instance());
        s->AddMember("i", 0, offsetof(E, i), CQvEPropertyInt::Instance());
        s->AddMember("f", 0, offsetof(E, f), CQvEPropertyFloat::Instance());
        s->AddMember("f255", 0, offsetof(E, f255), m_pFloat255);
        s->AddMember("s", 0, offsetof(E, s), CQvEPropertyString::Instance());
        s->AddMember("model", 0, offsetof(E, model), m_pModel);
        s->AddMember("tex", 0, offsetof(E, tex), CQvEPropertyTexture::Instance());
        CQvEPropertyResource* res = CQvEPropertyResource::Create(m_iEffect);
        Own(res);
        s->AddMember("res", 0, offsetof(E, res), res);
        s->AddMember("button", 0, 0, m_pButton);
        s->AddMember("ints", 0, offsetof(E, ints), CQvEPropertyArray::Get<int32_t>(CQvEPropertyInt::Instance()));
        s->AddMember("strs", 0, offsetof(E, strs), CQvEPropertyArray::Get<CQvEString>(CQvEPropertyString::Instance()));
        s->AddMember("inner", 0, offsetof(E, inner), m_pInner);
        s->AddMember("pos", 0, offsetof(E, pos), CQvEPropertyVector3::Instance());
        s->AddMember("v4", 0, offsetof(E, v4), BuildVector4Description());
        s->AddMember("matrix", 0, offsetof(E, matrix), BuildMatrix4x4Description());
        s->AddMember("mode", 0, offsetof(E, mode), m_pMode);
        s->AddMember("key", 0, offsetof(E, key), m_pKey);
        s->AddMember("flags", 0, offsetof(E, flags), m_pFlags);
        s->AddMember("shape", 0, offsetof(E, shape), BuildShapeList());
        s->AddMember("shapes", 0, offsetof(E, shapes), CQvEPropertyArray::Get<CTestShape*>(BuildShapeList()));
        s->AddMember("type", 0, offsetof(E, type), m_pType);
        s->AddMember("prop", 0, offsetof(E, prop), m_pProp);
        s->AddMember("batch", 0, offsetof(E, batch), m_pBatchDesc);
        s->AddMember("fx", 0, offsetof(E, fx), m_pFx);
        s->AddMember("opv", 0, offsetof(E, opv), m_pOpv);
        s->AddMember("pv", 0, offsetof(E, pv), m_pOpv->perType[0]);
        s->AddMember("grid", 0, offsetof(E, grid), m_pGrid);
        s->AddMember("ip", 0, offsetof(E, ip), m_pIp);
        s->AddMember("input", 0, offsetof(E, input), m_pInput);
        s->AddMember("from", 0, offsetof(E, from), m_pFrom);
        s->AddMember("clic", 0, offsetof(E, clic), m_pClic);
        s->AddMember("font", 0, offsetof(E, font), m_pFont);
        s->AddMember("combo", 0, 0, m_pCombo);
        s->AddMember("yaw", 0, offsetof(E, yaw), m_pYaw);
        s->AddMember("path", 0, offsetof(E, path), m_pPath);
        s->AddMember("curve", 0, offsetof(E, curve), m_pFunction);
        s->AddMember("colors", 0, offsetof(E, speed), m_pColor);
    }

    void TearDown() override
    {
        delete m_pScene;
        delete m_pBatch;
        ReflectionTest::TearDown();
    }

    static void Own(CQvEProperty* p) { CQvEProperty::AddOwned(p); }

    void Fill(SEverything& e)
    {
        e.b = true;
        e.i = -42;
        e.f = 0.1f;
        e.f255 = 0.5f;
        e.s = "Hola mundo";
        e.model = "Models\\ball";
        CQvEPropertyTexture::Instance()->Assign(&e.tex, "Textures\\Grass.dds");
        e.res.Find(m_iEffect, "glow");
        e.ints.Append(3);
        e.ints.Append(-4);
        e.strs.Append(CQvEString("a b"));
        e.inner.count = 7;
        e.inner.label = "label";
        e.pos.x = 1.0f;
        e.pos.y = 2.0f;
        e.pos.z = -3.5f;
        e.v4.x = 0.25f;
        e.v4.w = 1.0f;
        for (int k = 0; k < 16; ++k)
            e.matrix[k] = (k % 5 == 0) ? 1.0f : 0.0f;
        e.matrix[12] = 10.0f;
        e.mode = 2;
        e.key = 27;
        e.flags = 0xA5;
        ReadText(*BuildShapeList(), "box { w 1.5 h 2 }", &e.shape);
        ReadText(*CQvEPropertyArray::Get<CTestShape*>(BuildShapeList()), "{ circle { radius 4 } \"\" { } }", &e.shapes);
        e.type = m_iEffect;
        e.prop = CQvEPropertyFloat::Instance();
        e.batch = m_pBatch;
        ReadText(*m_pFx, "\"glow\" { power 3 passes 2 }", &e.fx);
        ReadText(*m_pOpv, "\"EFFECT\" { \"level\" { 0.75 } }", &e.opv);
        ReadText(*m_pOpv->perType[0], "\"LEVEL\" { 0.125 }", &e.pv);
        e.grid.Resize(1, 2);
        e.grid.m_pCells[0] = 5;
        e.grid.m_pCells[1] = 6;
        e.ip = 0x7F000001u;
        e.input = 0x80000001u;
        e.from = "panel";
        e.clic = "tree";
        e.font = "Lato";
        e.yaw = 1.5f;
        e.path.Append(CQvEVector3());
        e.path[0].x = 1.0f;
        e.curve.Append(CQvEVector2(0.0f, 1.0f));
        e.curve.Append(CQvEVector2(1.0f, 0.5f));
        e.speed = 2.0f;
    }

    int m_iEffect = -1;
    CQvEScene* m_pScene = nullptr;
    CQvEBatchRender* m_pBatch = nullptr;
    CQvEPropertyFloat255* m_pFloat255 = nullptr;
    CQvEPropertyFileNameExtension* m_pModel = nullptr;
    CQvEPropertyButton* m_pButton = nullptr;
    CQvEPropertyStruct* m_pInner = nullptr;
    CQvEPropertyEnum<uint32_t>* m_pMode = nullptr;
    CQvEPropertyEnum<unsigned char>* m_pKey = nullptr;
    CQvEPropertyFlags8* m_pFlags = nullptr;
    CQvEPropertyObjectType* m_pType = nullptr;
    CQvEPropertyProperty* m_pProp = nullptr;
    CQvEPropertyBatchRender* m_pBatchDesc = nullptr;
    CQvEPropertyResourceEx* m_pFx = nullptr;
    CQvEPropertyObjectPropertyValue* m_pOpv = nullptr;
    CQvEPropertyArray2D<int32_t>* m_pGrid = nullptr;
    CQvEPropertyIPAdress* m_pIp = nullptr;
    CQvEPropertyInputControl* m_pInput = nullptr;
    CQvEPropertyStringFrom* m_pFrom = nullptr;
    CQvEPropertyStringFromClic* m_pClic = nullptr;
    CQvEPropertyFontName* m_pFont = nullptr;
    CQvEPropertyComboBox* m_pCombo = nullptr;
    CQvEPropertyYaw* m_pYaw = nullptr;
    CQvEPropertyPath* m_pPath = nullptr;
    CQvEPropertyFunction* m_pFunction = nullptr;
    CQvEPropertyColorFunction* m_pColor = nullptr;
    CQvEPropertyStruct* m_pAll = nullptr;
};

const char kGolden[] = "EVERYTHING "
                       "\n{"
                       "\n\tbool b yes"
                       "\n\tint i -42"
                       "\n\tfloat f 0.10000000"
                       "\n\tfloat255 f255 0.50000000"
                       "\n\tstring s \"Hola mundo\""
                       "\n\tfile<qom> model \"Models\\ball\""
                       "\n\ttexture tex \"Grass\""
                       "\n\tresource_effect res \"glow\""
                       "\n\tbotton_test button nothing"
                       "\n\tarray<int> ints "
                       "\n\t{"
                       "\n\t\t3"
                       "\n\t\t-4"
                       "\n\t}"
                       "\n\tarray<string> strs "
                       "\n\t{"
                       "\n\t\t\"a b\""
                       "\n\t}"
                       "\n\tinner inner "
                       "\n\t{"
                       "\n\t\tint count 7"
                       "\n\t\tstring label \"label\""
                       "\n\t}"
                       "\n\tvector3 pos { 1.00000000 2.00000000 -3.50000000 }"
                       "\n\tvector4 v4 { 0.25000000 0.00000000 0.00000000 1.00000000 }"
                       "\n\tmatrix4x4 matrix { 1.00000000 0.00000000 0.00000000 0.00000000 0.00000000 1.00000000 "
                       "0.00000000 0.00000000 0.00000000 0.00000000 1.00000000 0.00000000 10.00000000 0.00000000 "
                       "0.00000000 1.00000000 }"
                       "\n\tblend_op mode \"subtract\""
                       "\n\tkeyboard key \"KEY_ESC\""
                       "\n\tflags8 flags 0xa5"
                       "\n\tshape shape \"BOX\""
                       "\n\t{"
                       "\n\t\tfloat w 1.50000000"
                       "\n\t\tfloat h 2.00000000"
                       "\n\t}"
                       "\n\tarray<shape> shapes "
                       "\n\t{"
                       "\n\t\t\"CIRCLE\""
                       "\n\t\t{"
                       "\n\t\t\tfloat radius 4.00000000"
                       "\n\t\t}"
                       "\n\t\t\"\" { }"
                       "\n\t}"
                       "\n\tobject_type type \"EFFECT\""
                       "\n\tproperty prop \"FLOAT\""
                       "\n\tbatch_render batch \"particles\""
                       "\n\tresource_ex_effect fx \"glow\""
                       "\n\t{"
                       "\n\t\tfloat power 3.00000000"
                       "\n\t\tint passes 2"
                       "\n\t}"
                       "\n\tobject_property_value opv \"EFFECT\""
                       "\n\t{"
                       "\n\t\t\"LEVEL\""
                       "\n\t\t{"
                       "\n\t\t\t0.75000000"
                       "\n\t\t}"
                       "\n\t}"
                       "\n\tproperty_valueeffect pv \"LEVEL\""
                       "\n\t{"
                       "\n\t\t0.12500000"
                       "\n\t}"
                       "\n\tarray2d<int> grid "
                       "\n\t{"
                       "\n\t\tncols 1"
                       "\n\t\tnrows 2"
                       "\n\t\t5"
                       "\n\t\t6"
                       "\n\t}"
                       "\n\tip_adress ip 127.0.0.1"
                       "\n\tinput_control input -2147483647"
                       "\n\tui_element_name from \"panel\""
                       "\n\tgraf_test_name clic \"tree\""
                       "\n\tfont_name font \"Lato\""
                       "\n\tcombo_select_objects combo nothing"
                       "\n\tyaw yaw 1.50000000"
                       "\n\tpath path "
                       "\n\t{"
                       "\n\t\t{ 1.00000000 0.00000000 0.00000000 }"
                       "\n\t}"
                       "\n\tfunction curve "
                       "\n\t{"
                       "\n\t\tarray<vector2> points "
                       "\n\t\t{"
                       "\n\t\t\t{ 0.00000000 1.00000000 }"
                       "\n\t\t\t{ 1.00000000 0.50000000 }"
                       "\n\t\t}"
                       "\n\t}"
                       "\n\tcolor_function colors "
                       "\n\t{"
                       "\n\t\tfloat speed 2.00000000"
                       "\n\t}"
                       "\n}";

} // namespace

TEST_F(QvEPropertyGoldenTest, EveryKindRoundTripsThroughItsText)
{
    SEverything e;
    Fill(e);
    std::string text = std::string(m_pAll->GetName()) + " " + WriteText(*m_pAll, &e);
    EXPECT_EQ(text, kGolden);

    CTraceCapture trace;
    SEverything back;
    CQvEUtilFileTXT file(text.data(), static_cast<int>(text.size()), "everythings\\test.qobj");
    CQvEString token;
    ASSERT_TRUE(file.GetToken(token));
    EXPECT_STREQ(token.c_str(), "EVERYTHING");
    m_pAll->Read(file, token, &back);
    EXPECT_EQ(CountLines(trace, "#!") + CountLines(trace, "#¡"), 0u);
    EXPECT_EQ(std::string(m_pAll->GetName()) + " " + WriteText(*m_pAll, &back), kGolden);

    CQvEPropertyValue a, b;
    m_pAll->ToValue(a, &e);
    m_pAll->ToValue(b, &back);
    EXPECT_TRUE(CQvEPropertyValue::Equal(a, b));
    EXPECT_EQ(back.res.Get(), e.res.Get());
    EXPECT_EQ(back.tex.m_pResource, e.tex.m_pResource);
    EXPECT_EQ(back.batch, m_pBatch);
    EXPECT_EQ(back.prop, CQvEPropertyFloat::Instance());
    EXPECT_EQ(back.input, 0x80000001u);
    ASSERT_NE(back.shape, nullptr);
    EXPECT_EQ(back.shape->m_iKind, 1);
    EXPECT_EQ(back.curve.count, 2u);
    EXPECT_EQ(back.curve[1].y, 0.5f);

    // Through a value tree into a third record.
    SEverything third;
    m_pAll->FromValue(a, &third);
    EXPECT_EQ(std::string(m_pAll->GetName()) + " " + WriteText(*m_pAll, &third), kGolden);
}
