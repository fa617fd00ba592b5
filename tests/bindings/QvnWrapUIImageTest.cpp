#include <gtest/gtest.h>

#include <string>

#include "../Lua/LuaTestHost.h"
#include "../ui/UITestSupport.h"
#include "Lua/Lua/LuaParams.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"

namespace {
const char kHelpersUIImage[] = "function s(v) return tostring(v) end\n"
                               "function f(x) return string.format('%.3f', x) end\n"
                               "function fc(c) return f(c.r) .. ',' .. f(c.g) .. ',' .. f(c.b) .. ',' .. f(c.a) end\n";

void ExpectAllUIImage(CLuaTestHost& host, std::initializer_list<std::pair<const char*, const char*>> cases)
{
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(host.Eval(expression), expected) << expression;
}

CQvEUIElement* Element(const char* global)
{
    return static_cast<CQvEUIElement*>(LuaRunString((std::string("return ") + global).c_str()).GetUserData().pObject);
}

// The names of the element's states, in list order, and the three roles.
std::string States(const CQvEUIElement& e)
{
    std::string text;
    for (uint32_t i = 0; i < e.m_arrImages.count; ++i)
        text += std::string(e.m_arrImages[i].m_Name.c_str()) + ",";
    return text + "|" + std::to_string(e.m_uOnImage) + std::to_string(e.m_uOverImage) + std::to_string(e.m_uOffImage);
}
} // namespace

TEST(QvnWrapUIImageTest, FreeImagesDefaultsCopiesAndSetters)
{
    CLuaTestHost host;
    host.Start();
    host.Run(kHelpersUIImage);
    host.Run("img = UIImage.New() img.name = 'glow' img.paint = Paint.E_BOX c = Color.New(0.5, 0.25, 1, 1)");
    ExpectAllUIImage(
        host,
        {
            {"(function() local i = UIImage.New() return i.name .. '|' .. i.paint .. '|' .. fc(i.color) .. '|' .. "
             "fc(i.colBorder) .. '|' .. fc(i.colText) .. '|' .. fc(i.colTextGlow) .. '|' .. i.textGlowSize .. "
             "i.blur .. i.angle .. i.textShadowAlpha .. i.borderWidth .. i.FLAGS .. i.width .. i.height end)()",
             "|1|1.000,1.000,1.000,1.000|1.000,1.000,1.000,1.000|1.000,1.000,1.000,1.000|0.000,0.000,0.000,0.000|"
             "10000000"},
            // New copies the name; Copy leaves it.
            {"UIImage.New(img).name .. UIImage.New(img).paint", "glow13"},
            {"(function() local i = UIImage.New() i.name = 'keep' i:Copy(img) return i.name .. i.paint end)()",
             "keep13"},
            {"(function() img.FLAGS = 257 return img.FLAGS end)()", "1"},
            {"(function() img.paint = 22 return img.paint end)()", "22"},
            {"(function() img:Set(Paint.E_BOX, c) return img.paint .. fc(img.color) .. fc(img.colBorder) .. "
             "img.borderWidth end)()",
             "130.500,0.250,1.000,1.0001.000,1.000,1.000,1.0000"},
            {"(function() img:Set(Paint.E_BOX, c, nil, 2) return fc(img.colBorder) .. img.borderWidth end)()",
             "1.000,1.000,1.000,1.0002"},
            {"(function() img:Set(Paint.E_BOX_FILLED, c, Color.New(0, 0, 0, 1), 3) return img.paint .. "
             "fc(img.colBorder) .. img.borderWidth end)()",
             "140.000,0.000,0.000,1.0003"},
            // A colour read from the image is a view of it.
            {"(function() local v = img.color v.r = 0 return f(img.color.r) end)()", "0.000"},
            {"(function() img:SetNone() return img.paint .. img.name end)()", "0glow"},
            {"(function() local a, b = UIImage.New(), UIImage.New() a.color = Color.New(0, 0, 0, 0) "
             "b.color = Color.New(1, 1, 1, 1) local t = UIImage.New() t.angle = 3 t:LerpColors(a, b, 0.25) "
             "local r = fc(t.color) .. t.angle t:LerpColors(a, b, 2) a:LerpColors(a, b, 0.5) return r .. '|' .. "
             "fc(t.color) .. '|' .. fc(a.color) end)()",
             "0.250,0.250,0.250,0.2503|2.000,2.000,2.000,2.000|0.500,0.500,0.500,0.500"},
            {"(function() img:Clear('on') return img.name .. img.paint end)()", "on1"},
        });
    const std::pair<const char*, const char*> errors[] = {
        {"img.width = 3", "Can't modify a read-only property (CQvEUIImage::width)"},
        {"img.height = 3", "Can't modify a read-only property (CQvEUIImage::height)"},
        {"img:Set(1, nil)", "Null object reference (QvnWrapUIImage::QvnWrapUIImage::Set)"},
        {"img.color = nil", "Null object reference (QvnWrapUIImage::QvnWrapUIImage::Set_color)"},
        {"UIImage.Get_name(nil)", "Null object reference (QvnWrapUIImage::name)"},
        {"img:Copy(Color.New(1, 1, 1, 1))", "UIImage expected, got Color"},
        {"img:LerpColors(img, nil, 1)", "Null object reference (QvnWrapUIImage::QvnWrapUIImage::LerpColors)"},
    };
    for (const auto& [chunk, error] : errors)
        EXPECT_NE(host.Run(chunk).find(error), std::string::npos) << chunk;
    // A failed Set stored nothing.
    EXPECT_EQ(host.Eval("img.paint"), "1");
}

TEST(QvnWrapUIImageStatesTest, StatesTheirRolesAndHeldViews)
{
    qvtest::CUIFixture ui;
    CLuaTestHost host;
    host.Start();
    host.Run(kHelpersUIImage);
    host.Run("e = UIElement.New(100, 100, 50, 50)");
    CQvEUIElement* e = Element("e");
    ui.m_tUI.AddElement(e);
    EXPECT_EQ(States(*e), "on,|000");
    // A new state of a role's name takes the role; any other name takes none.
    host.Run("over = e:GetImage('over') e:GetImage('glow') e:GetImage('off')");
    EXPECT_EQ(States(*e), "on,over,glow,off,|013");
    EXPECT_EQ(host.Eval("e:GetImage('over') == nil"), "false");
    EXPECT_EQ(States(*e), "on,over,glow,off,|013");
    // Removing fixes the roles: the removed index becomes 0, later ones move down.
    EXPECT_EQ(host.Eval("s(e:RemoveImage('glow')) .. s(e:RemoveImage('glow'))"), "truefalse");
    EXPECT_EQ(States(*e), "on,over,off,|012");
    EXPECT_EQ(host.Eval("s(e:RemoveImage('on'))"), "true");
    EXPECT_EQ(States(*e), "over,off,|001");
    // The last match wins; an unknown name leaves its role.
    host.Run("e:GetImage('on') e:GetImage('x').name = 'over' e:SetImagesOnOverOff('on', 'over', 'nothing')");
    EXPECT_EQ(States(*e), "over,off,on,over,|231");
    host.Run("e:SetImagesOnOverOff()");
    EXPECT_EQ(States(*e), "over,off,on,over,|231");
    host.Run("e:RemoveImage('over') e:SetImagesOnOverOff()");
    EXPECT_EQ(States(*e), "off,on,over,|120");

    // The image of the moment: off while disabled, over under the pointer.
    host.Run("e:GetImage('on').paint = 13 e:GetImage('over').paint = 14 e:GetImage('off').paint = 15");
    EXPECT_EQ(host.Eval("e:GetImageAppropiate().paint"), "13");
    ui.MoveTo(120, 120);
    EXPECT_EQ(host.Eval("e:GetImageAppropiate().paint"), "14");
    host.Run("e.enabled = false");
    EXPECT_EQ(host.Eval("e:GetImageAppropiate().paint .. e:GetImageOrOn('none').paint"), "1513");

    // The helper: fields are states by name; assigning copies the look and keeps the name.
    host.Run("e.images.off = e.images.on");
    ExpectAllUIImage(
        host, {{"e:GetImage('off').paint .. e:GetImage('off').name", "13off"},
               {"(function() local g = e.images.spark return g.name .. s(e:HasImage('spark')) end)()", "sparktrue"},
               {"s(e.images.Get == nil) .. s(e:IsAnyImage('Get'))", "falsetrue"},
               {"UIImageHelper.Get(e.images, 'on').paint", "13"}});
    EXPECT_NE(host.Run("e.images.on = nil").find("Null object reference (QvnWrapUIElement::QvnWrapUIImageHelper::Set)"),
              std::string::npos);
    EXPECT_NE(host.Run("e.images = 1").find("Can't modify a read-only property (QvnWrapUIElement::images)"),
              std::string::npos);

    // A held view and its colour stay right while the list grows by 20 states.
    host.Run("held = e:GetImage('off') col = held.color for i = 1, 20 do e:GetImage('extra' .. i) end "
             "held.borderWidth = 7 col.g = 0.5");
    const CQvEUIImage* off = e->GetState("off");
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(off->m_iBorderWidth, 7);
    EXPECT_FLOAT_EQ(off->m_tColorFill.g, 0.5f);
    EXPECT_EQ(host.Eval("held.name .. held.borderWidth .. f(col.g)"), "off70.500");
    // Clear renames through the view, which follows; the old name is made anew.
    EXPECT_EQ(host.Eval("(function() held:Clear('') return s(e:HasImage('off')) .. held.borderWidth .. "
                        "e:GetImage('off').borderWidth end)()"),
              "false00");
    // The 257th state is refused; the 256 roles stay addressable.
    host.Run("for i = 1, 300 do e:GetImage('many' .. i) end");
    EXPECT_EQ(e->m_arrImages.count, 256u);
    EXPECT_NE(host.Run("e:GetImage('one more')").find("Too many images"), std::string::npos);
    EXPECT_EQ(host.Eval("e:GetImage('many1').name"), "many1");
    // The unique state: one image in all three roles.
    host.Run("u = e:SetImageUnique('solo')");
    EXPECT_EQ(States(*e), "solo,|000");
    EXPECT_EQ(host.Eval("u.name .. u.paint"), "solo1");
    // Once the element is gone, views read as null references.
    host.Run("keep = e:GetImage('solo') kc = keep.color pos = e.relPos imgs = e.images");
    ui.m_tUI.RemoveElement(e, true, false);
    EXPECT_NE(host.Run("local n = keep.name").find("Null object reference (QvnWrapUIImage::name)"), std::string::npos);
    EXPECT_NE(host.Run("local r = kc.r").find("Null object reference"), std::string::npos);
    EXPECT_NE(host.Run("local x = pos.x").find("Null object reference (QvnWrapUIElement::QvnWrapUIPosHelper::Get_x)"),
              std::string::npos);
    EXPECT_NE(host.Run("local o = imgs.on").find("Null object reference (QvnWrapUIElement::QvnWrapUIImageHelper::Get)"),
              std::string::npos);
}

TEST(QvnWrapUIImageStatesTest, TextColoursPaddingTooltipsAndShadow)
{
    qvtest::CUIFixture ui;
    CLuaTestHost host;
    host.Start();
    host.Run(kHelpersUIImage);
    // The game folder's fonts, once the scripts are read from the test's own folder.
    qvtest::CGameFolder folder;
    host.Run("e = UIElement.New(0, 0, 300, 40, 'Portero suplente') e:GetImage('over') e:GetImage('off') "
             "tip = UIElement.New()");
    ui.m_tUI.AddElement(Element("e"));
    ui.m_tUI.AddElement(Element("tip"));
    ExpectAllUIImage(
        host,
        {
            // The packed form: 0.5 keeps 127 of 255.
            {"(function() e:SetTextColor(Color.New(0.5, 0.5, 0.5, 1)) return fc(e:GetImage('off').colText) end)()",
             "0.498,0.498,0.498,1.000"},
            {"(function() e:SetTextColorOver(Color.New(1, 0, 0, 1)) return fc(e:GetImage('over').colText) .. "
             "'|' .. f(e:GetImage('on').colText.r) end)()",
             "1.000,0.000,0.000,1.000|0.498"},
            {"(function() e:SetPaddingText(4) return table.concat({e:GetPaddingText()}, ',') end)()", "4,4,4,4"},
            {"(function() e:SetPaddingText(1, 2) return table.concat({e:GetPaddingText()}, ',') .. '|' .. "
             "e.paddingTextLeft .. e.paddingTextTop end)()",
             "1,2,0,0|01"},
            {"(function() e.paddingTextRight = 9 return select(4, e:GetPaddingText()) end)()", "9"},
            {"(function() e.caption = 42 return e.caption end)()", "42"},
            {"(function() e.caption = {} return e.caption end)()", "42"},
            {"(function() e:SetTextGravity(16, 2) return e.textGravityX .. e.textGravityY end)()", "162"},
            {"(function() e:SetTextScale(2) return e:GetTextScaleX() .. e:GetTextScaleY() end)()", "22"},
            {"(function() e:SetToolTip('Ayuda') local a = s(e:HasToolTip()) e:SetToolTip('') return a .. "
             "s(e:HasToolTip()) .. s(e.tooltip) end)()",
             "truefalsenil"},
            {"(function() e.tooltip = 'Otra' return s(e:HasToolTip()) .. s(e.tooltip) end)()", "truenil"},
            {"(function() e:SetTipElement(tip, 8, 2, 5) return s(e:HasTipElement()) .. "
             "e:GetTipElementGravityX() .. e:GetTipElementGravityY() .. s(e:GetTipElement() == nil) end)()",
             "true82false"},
            {"(function() e:SetShadow(3, 4, 1.5) local a = s(e:HasShadow()) e:ClearShadow() return a .. "
             "s(e:HasShadow()) end)()",
             "truefalse"},
            {"UIElement.UnformatExplanation(\"$titleHola '''mundo'''\")", "Hola mundo"},
        });
    const CQvEUIElement* e = Element("e");
    EXPECT_EQ(e->m_vShadowOffset.x, 3.0f);
    EXPECT_EQ(e->m_vShadowOffset.y, 4.0f);
    EXPECT_EQ(e->m_fShadowSize, 1.5f);
    EXPECT_EQ(e->m_aPadding[2], 9.0f);
    // SetTextParams resets the scale to 1 and the colour to white; a nil colour fails alone.
    EXPECT_NE(host.Run("e:SetTextParams('nofont', nil)").find("Null object reference"), std::string::npos);
    EXPECT_EQ(host.Eval("(function() e:SetTextParams('nofont') return e:GetTextScaleX() .. "
                        "fc(e:GetImage('over').colText) end)()"),
              "11.000,1.000,1.000,1.000");

    // TrueType faces: one font per name and pixel size; the size follows the window's height.
    host.Run("e:SetTextFontTtf('LatoRegular', 20) e.caption = 'WWW'");
    const CQvEFont* at1080 = Element("e")->m_pFont;
    ASSERT_NE(at1080, nullptr);
    EXPECT_EQ(at1080, CQvEFont::GetTtf("LatoRegular", 20));
    host.Run("e2 = UIElement.New() e2:SetTextFontTtf('LatoRegular', 20)");
    EXPECT_EQ(Element("e2")->m_pFont, at1080) << "one font per key";
    ui.m_tUI.UpdateScale(1920, 540);
    host.Run("e:SetTextFontTtf('LatoRegular', 20)");
    EXPECT_EQ(Element("e")->m_pFont, CQvEFont::GetTtf("LatoRegular", 10));
    EXPECT_EQ(host.Eval("f(e:GetTextScaleX())"), "2.000");
    EXPECT_EQ(host.Eval("f(e.textPixelWidth - e:GetTextPixelWidth('WWW'))"), "0.000");
    EXPECT_NE(host.Eval("e.textPixelWidth"), "0");
    host.Run("e:ShortenCaption(1)");
    EXPECT_EQ(host.Eval("e.caption"), "...");
    // A name that is no plain file name is refused: no file is looked for.
    host.Run("e:SetTextFontTtf('..\\\\..\\\\secret', 20)");
    EXPECT_EQ(Element("e")->m_pFont, nullptr);
    // Explanation texts: the labels made, as elements, and the bounds filled in place.
    EXPECT_EQ(
        host.Eval("(function() local b = Box2.New(0, 0, 0, 0) local t = UIElement.CreateExplanation("
                  "\"$normalUna ''linea''\", e2, b, Vector2.New(5, 6), 'LatoRegular') return s(#t > 0) .. "
                  "s(#t <= e2:GetNumChildren()) .. s(t[1].parent == nil) .. '|' .. b.min.x .. ',' .. b.min.y .. ',' .. "
                  "b.max.x .. ',' .. b.max.y end)()"),
        "truetruefalse|5,6,5,22");
    EXPECT_NE(host.Run("UIElement.CreateExplanation('x', e2, nil, Vector2.New(0, 0))")
                  .find("Null object reference (QvnWrapUIElement::QvnWrapUIElement::CreateExplanation)"),
              std::string::npos);
    delete Element("e2");
}
