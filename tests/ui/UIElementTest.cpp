// Elements without a device: layout by pivots and parents, the tree, visual
// states, callbacks, named events and attributes, text metrics of the game's
// TrueType fonts.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <bit>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "render/QvE2DTools.h"
#include "support/TraceCapture.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

namespace {

void ExpectPoint(const CQvEVector2& got, float x, float y, const std::string& what)
{
    EXPECT_NEAR(got.x, x, 1e-3f) << what;
    EXPECT_NEAR(got.y, y, 1e-3f) << what;
}

// Counts deletions.
struct CCounted : CQvEUIElement
{
    explicit CCounted(int* deaths) : m_pDeaths(deaths) {}
    ~CCounted() override { ++*m_pDeaths; }
    int* m_pDeaths;
};

} // namespace

TEST(UIElementTest, LayoutByPivotsAndParents)
{
    CUIFixture ui;
    // A 400 x 200 parent; a 40 x 30 child in it at (10, 20).
    struct SCase
    {
        uint32_t parentPivot, parentParentPivot;
        float parentX, parentY;
        uint32_t pivot, childParentPivot;
        float wantParentLeft, wantParentTop, wantLeft, wantTop;
    };
    const SCase cases[] = {
        {0, 0, 100, 50, 0, 0, 100, 50, 110, 70},
        // Centred on the reference area; the child's centre 10, 20 off the parent's.
        {4, 4, 0, 0, 4, 4, 760, 440, 960 + 10 - 20, 540 + 20 - 15},
        // Bottom-right in from the corner; the child's top-right from the parent's.
        {8, 8, -10, -10, 2, 2, 1510, 870, 1910 + 10 - 40, 870 + 20},
        // The child's bottom-left corner placed from the parent's centre.
        {0, 0, 100, 50, 6, 4, 100, 50, 300 + 10, 150 + 20 - 30},
        // The parent's right edge, middle: the child's left-middle point there.
        {1, 1, 0, 0, 3, 5, 760, 0, 1160 + 10, 100 + 20 - 15},
    };
    for (const SCase& c : cases)
    {
        CQvEUIElement parent(c.parentX, c.parentY, 400, 200, nullptr);
        parent.m_uPivot = c.parentPivot;
        parent.m_uParentPivot = c.parentParentPivot;
        auto* child = new CQvEUIElement(10, 20, 40, 30, nullptr);
        child->m_uPivot = c.pivot;
        child->m_uParentPivot = c.childParentPivot;
        parent.AddElement(child);
        const std::string what = "parent pivot " + std::to_string(c.parentPivot) + ", child pivot " +
                                 std::to_string(c.pivot) + "/" + std::to_string(c.childParentPivot);
        ExpectPoint(parent.GetAbsPosition(0), c.wantParentLeft, c.wantParentTop, what);
        ExpectPoint(child->GetAbsPosition(0), c.wantLeft, c.wantTop, what);
        ExpectPoint(child->GetAbsPosition(8), c.wantLeft + 40, c.wantTop + 30, what + " bottom-right");
        const CQvEBox2 box = child->GetAbsBox();
        ExpectPoint(box.max, c.wantLeft + 40, c.wantTop + 30, what + " box");
    }
}

TEST(UIElementTest, AbsolutePositionsRoundTripForEveryPivotPair)
{
    CUIFixture ui;
    CQvEUIElement parent(300, 200, 500, 250, nullptr);
    parent.m_vOffset = CQvEVector2(7, -3);
    auto* child = new CQvEUIElement(0, 0, 60, 20, nullptr);
    parent.AddElement(child);
    for (uint32_t pivot = 0; pivot < 9; ++pivot)
        for (uint32_t parentPivot = 0; parentPivot < 9; ++parentPivot)
        {
            child->SetAbsPosition(CQvEVector2(412.5f, 333.0f), pivot, parentPivot);
            ExpectPoint(child->GetAbsPosition(pivot), 412.5f, 333.0f,
                        std::to_string(pivot) + "/" + std::to_string(parentPivot));
            ExpectPoint(child->GetPosForAnchor(0) - child->GetPosForAnchor(8), -60, -20, "anchor span");
        }
    // Moving to another parent keeps the place on screen when asked, and the relative position otherwise.
    CQvEUIElement other(1000, 600, 100, 100, nullptr);
    child->SetAbsPositionTopLeft(CQvEVector2(420, 210));
    child->SetParentEx(&other, true);
    EXPECT_EQ(child->m_pParent, &other);
    EXPECT_EQ(parent.m_aChildren.count, 0u);
    ExpectPoint(child->GetAbsPosition(0), 420, 210, "kept");
    const CQvEVector2 rel = child->m_vPos;
    child->SetParentEx(&parent, false);
    ExpectPoint(child->m_vPos, rel.x, rel.y, "relative kept");
    // Gravity placement: right edge, vertically centred, 10 in from the right.
    auto* placed = new CQvEUIElement(0, 0, 50, 40, nullptr);
    parent.AddElementAt(placed, CQvEUIElement::GRAVITY_RIGHT, CQvEUIElement::GRAVITY_CENTRE, -10, 0);
    ExpectPoint(placed->GetAbsPosition(5), 307 + 500 - 10, 197 + 125, "gravity");
    // Scaling a subtree scales positions, sizes and text.
    parent.ScaleRecursive(2.0f);
    EXPECT_FLOAT_EQ(placed->m_fWidth, 100.0f);
    EXPECT_FLOAT_EQ(placed->m_vPos.x, 880.0f);
    EXPECT_FLOAT_EQ(placed->m_fTextScaleX, 2.0f);
}

TEST(UIElementTest, TreeOperationsMoveChildrenAndRefuseCycles)
{
    CUIFixture ui;
    int deaths = 0;
    auto* root = new CQvEUIElement;
    auto* a = new CQvEUIElement;
    auto* b = new CCounted(&deaths);
    root->AddChildNamed(a, "a", "A\\nB");
    EXPECT_EQ(a->m_Caption, "A\nB") << "a written \\n becomes a line break";
    a->AddChildNamed(b, "b", nullptr);
    EXPECT_EQ(root->FindChild("b"), b);
    EXPECT_EQ(root->FindChild("nothing"), nullptr);
    // An ancestor cannot become a child.
    b->AddElement(root);
    EXPECT_EQ(root->m_pParent, nullptr);
    EXPECT_EQ(b->m_aChildren.count, 0u);
    // Adding takes the child from its previous parent.
    root->AddElement(b);
    EXPECT_EQ(a->m_aChildren.count, 0u);
    EXPECT_EQ(b->m_pParent, root);
    EXPECT_FALSE(a->RemoveElement(b));
    // A top-level element added as a child leaves the top level.
    auto* top = new CQvEUIElement;
    ui.m_tUI.AddElement(top);
    root->AddElement(top);
    EXPECT_FALSE(ui.m_tUI.IsTopLevel(top));
    // Removing all with deletion deletes at the end of the frame, not under the caller.
    root->RemoveAllElements(true);
    EXPECT_EQ(root->m_aChildren.count, 0u);
    EXPECT_EQ(deaths, 0);
    ui.m_tUI.FrameMove(0.0f);
    EXPECT_EQ(deaths, 1);
    // A deleted element leaves its parent.
    auto* c = new CCounted(&deaths);
    root->AddElement(c);
    delete c;
    EXPECT_EQ(root->m_aChildren.count, 0u);
    delete root;
}

TEST(UIElementTest, VisualStatesFollowTheirRoles)
{
    CUIFixture ui;
    CQvEUIElement e(0, 0, 100, 100, nullptr);
    ASSERT_EQ(e.m_arrImages.count, 1u);
    EXPECT_EQ(e.m_arrImages[0].m_Name, "on");
    EXPECT_TRUE(e.HasImage("on"));
    EXPECT_FALSE(e.HasImage("over"));
    e.GetOrCreateState("over").m_tColorFill = CQvEColor(0, 1, 0, 1);
    e.GetOrCreateState("off").m_tColorFill = CQvEColor(1, 0, 0, 1);
    e.GetOrCreateState("glow");
    EXPECT_EQ(e.m_arrImages.count, 4u);
    // Made under a role's name, a state takes that role; an unknown name leaves a role as it is.
    EXPECT_EQ(e.m_uOffImage, 2u);
    e.SetImagesOnOverOff(nullptr, nullptr, "on");
    e.SetImagesOnOverOff("on", "over", "unknown");
    EXPECT_EQ(e.m_uOverImage, 1u);
    EXPECT_EQ(e.m_uOffImage, 0u) << "an unknown name leaves its role";
    e.SetImagesOnOverOff(nullptr, nullptr, "off");
    EXPECT_EQ(e.m_uOffImage, 2u);
    EXPECT_EQ(e.GetImageOrOn("nothing"), &e.m_arrImages[0]);

    // The current state: off while disabled, over under the pointer, else on.
    ui.m_tUI.AddElement(new CQvEUIElement(0, 0, 1, 1, nullptr));
    e.SetParentEx(ui.m_tUI.m_arrTopLevel[0], false);
    EXPECT_EQ(e.GetCurrentState()->m_Name, "on");
    ui.MoveTo(50, 50);
    EXPECT_EQ(e.GetCurrentState()->m_Name, "over");
    e.SetEnabled(false);
    EXPECT_EQ(e.GetCurrentState()->m_Name, "off");
    e.SetParentEx(nullptr, false);

    // Text colour of the three roles, each channel over 255.
    e.SetColor(0x80FF4000u);
    for (const char* name : {"on", "over", "off"})
    {
        const CQvEColor& c = e.GetState(name)->m_tTextColor;
        EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f) << name;
        EXPECT_FLOAT_EQ(c.r, 1.0f) << name;
        EXPECT_FLOAT_EQ(c.g, 64.0f / 255.0f) << name;
    }
    EXPECT_EQ(e.GetState("glow")->m_tTextColor.ToARGB(), 0xFFFFFFFFu);

    // Removing an image keeps the order and moves the role indices down.
    struct SCase
    {
        const char* removed;
        uint8_t on, over, off;
    };
    const SCase cases[] = {{"over", 0, 0, 1}, {"on", 0, 0, 0}, {"nothing", 0, 0, 0}};
    uint8_t roles[3] = {0, 1, 2};
    e.m_uOnImage = roles[0];
    e.m_uOverImage = roles[1];
    e.m_uOffImage = roles[2];
    for (const SCase& c : cases)
    {
        EXPECT_EQ(e.RemoveImage(c.removed), std::string(c.removed) != "nothing") << c.removed;
        EXPECT_EQ(e.m_uOnImage, c.on) << c.removed;
        EXPECT_EQ(e.m_uOverImage, c.over) << c.removed;
        EXPECT_EQ(e.m_uOffImage, c.off) << c.removed;
    }
    ASSERT_EQ(e.m_arrImages.count, 2u);
    EXPECT_EQ(e.m_arrImages[0].m_Name, "off");
    EXPECT_EQ(e.m_arrImages[1].m_Name, "glow");
}

namespace {

struct SCalls
{
    std::vector<std::string> log;
};

void Note(CQvEUIElement* sender, void* data) { static_cast<SCalls*>(data)->log.push_back(sender->m_Name.c_str()); }

void DeleteSender(CQvEUIElement* sender, void*) { delete sender; }

} // namespace

TEST(UIElementTest, CallbacksEventsAndAttributes)
{
    CUIFixture ui;
    SCalls calls;
    auto* e = new CQvEUIElement;
    e->m_Name = "e";
    // Fixed slots run only while callbacks are enabled; out-of-range slots are ignored.
    e->SetCallbackSlot(CQvEUIElement::OnChangeValue, &Note, &calls);
    e->SetCallbackSlot(15, &Note, &calls);
    e->SetCallbackSlot(-1, &Note, &calls);
    e->FireEvent(CQvEUIElement::OnChangeValue);
    e->m_bEventsEnabled = false;
    e->FireEvent(CQvEUIElement::OnChangeValue);
    e->FireEvent(15);
    EXPECT_EQ(calls.log.size(), 1u);
    e->m_bEventsEnabled = true;

    // Named events run every handler of the name in order; unset removes them all.
    SCalls other;
    e->AddEventHandler("accept", &Note, &calls);
    e->AddEventHandler("window_close", &Note, &other);
    e->AddEventHandler("accept", &Note, &other);
    e->ExecuteCallback("accept");
    EXPECT_EQ(calls.log.size(), 2u);
    EXPECT_EQ(other.log.size(), 1u);
    e->UnsetCallback("accept");
    e->ExecuteCallback("accept");
    EXPECT_EQ(calls.log.size(), 2u);

    // A handler that deletes its element ends the run without touching it again.
    e->AddEventHandler("die", &DeleteSender, nullptr);
    e->AddEventHandler("die", &Note, &calls);
    e->ExecuteCallback("die");
    EXPECT_EQ(calls.log.size(), 2u);

    // Attributes: a text stores -1 beside it, a number the empty text; one entry a name.
    CQvEUIElement a;
    EXPECT_FALSE(a.HasAttr("fading_out"));
    EXPECT_EQ(a.GetAttr("fading_out"), nullptr);
    a.SetAttrNumber("fading_out", 1);
    a.SetAttr("fading_out", "yes");
    a.SetAttrNumber("fila_drop", -3);
    ASSERT_TRUE(a.HasAttr("fading_out"));
    EXPECT_EQ(a.GetAttr("fading_out")->m_iValue, -1);
    EXPECT_EQ(a.GetAttr("fading_out")->m_sText, "yes");
    EXPECT_EQ(a.GetAttr("fila_drop")->m_iValue, -3);
    EXPECT_EQ(a.m_arrAttrs.count, 2u);
}

TEST(UIElementTest, Tooltips)
{
    CQvEUIElement e;
    e.SetToolTip("Ab", 3);
    EXPECT_NE(e.m_pfnToolTip, nullptr);
    EXPECT_EQ(e.m_iToolTipPlacement, 3);
    e.SetToolTip("A");
    EXPECT_EQ(e.m_pfnToolTip, nullptr) << "a text shorter than two characters gets no handler";
    EXPECT_EQ(e.m_sToolTip, "A");
}

namespace {

// The advance of each character, read from the Debian face the game folder links.
float FreeTypeWidth(const char* file, int size, const char* text)
{
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    float width = 0.0f;
    if (FT_Init_FreeType(&lib) == 0 && FT_New_Face(lib, file, 0, &face) == 0)
    {
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
        for (const char* p = text; *p; ++p)
            if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(*p)),
                             FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT) == 0)
                width += float(face->glyph->advance.x) / 64.0f;
        FT_Done_Face(face);
    }
    if (lib)
        FT_Done_FreeType(lib);
    return width;
}

} // namespace

TEST(UIElementTest, TextWidthsComeFromTheGamesTrueTypeFaces)
{
    CUIFixture ui;
    CGameFolder folder;
    CTraceCapture trace;
    const std::string lato = std::string(QV_SOURCE_DIR) + "/game/textures/fonts/LatoRegular.ttf";
    CQvEFont* font = CQvEFont::GetTtf("LatoRegular", 20);
    ASSERT_NE(font, nullptr) << "the set-up (tools/setup.sh) links the game's fonts into " << lato;
    EXPECT_EQ(CQvEFont::GetTtf("LatoRegular", 20), font) << "loaded once";
    EXPECT_EQ(font->GetName(), "LatoRegular");

    CQvEUILabel label(0, 0, 0, 0, "Portero suplente");
    label.SetTextParamsTtf("LatoRegular", 20, CQvEColor(1, 1, 1, 1));
    struct SCase
    {
        const char* text;
        int size;
        float scale;
    };
    const SCase cases[] = {{"Portero suplente", 20, 1.0f},
                           {"WWW", 20, 1.0f},
                           {"iii", 20, 1.0f},
                           {"Gol", 40, 1.0f},
                           {"Gol", 20, 2.0f},
                           {"1-0", 16, 0.5f}};
    for (const SCase& c : cases)
    {
        label.SetTextFontTtf("LatoRegular", c.size);
        label.SetTextScale(c.scale, c.scale);
        label.SetCaption(c.text);
        EXPECT_NEAR(label.GetTextPixelWidth(), FreeTypeWidth(lato.c_str(), c.size, c.text) * c.scale, 0.01f)
            << c.text << " at " << c.size;
    }
    label.SetTextScale(1, 1);
    label.SetTextFontTtf("LatoBlack", 25);
    label.SetCaption("W");
    const float wide = label.GetTextPixelWidth();
    label.SetCaption("i");
    EXPECT_GT(wide, 2.0f * label.GetTextPixelWidth());

    // Sized to the caption: the widest line and every line's height, plus the margins.
    label.SetCaption("Gol\\nGolazo");
    label.ResizeToCaption();
    CQvEFont* black = CQvEFont::GetTtf("LatoBlack", 25);
    ASSERT_NE(black, nullptr);
    EXPECT_NEAR(label.m_fWidth, black->GetTextWidth("Golazo") + 4.0f, 0.01f);
    EXPECT_NEAR(label.m_fHeight, 2.0f * black->GetLineHeight() + 4.0f, 0.01f);
    label.SetCaption("");
    label.ResizeToCaption();
    EXPECT_NEAR(label.m_fWidth, black->GetTextWidth("Golazo") + 4.0f, 0.01f) << "an empty caption resizes nothing";

    // An unknown font draws nothing and is reported once; a name cannot leave the fonts folder.
    for (const char* bad : {"NoSuchFont", "NoSuchFont", "..\\..\\data\\secret", "/etc/passwd", ""})
    {
        label.SetTextFontTtf(bad, 20);
        EXPECT_EQ(label.GetFont(), nullptr) << bad;
    }
    EXPECT_FALSE(label.QueryFlag());
    label.SetCaption("Texto");
    EXPECT_EQ(label.GetTextPixelWidth(), 0.0f);
    int reports = 0;
    for (const std::string& line : trace.Lines())
        reports += line.find("NoSuchFont") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(CQvEFont::GetTtf("LatoRegular", 0), nullptr);
    EXPECT_EQ(CQvEFont::GetTtf("LatoRegular", 100000), nullptr);
}

TEST(UIElementTest, DrawingCollectsPixelQuadsAndSkipsWhatCannotBeHad)
{
    CUIFixture ui;
    CTraceCapture trace;
    // Half-size client: a layout unit is half a pixel.
    ui.m_tUI.UpdateScale(960, 540);
    g_t2DTools.m_arrQuads.Free();
    g_t2DTools.m_arrLines.Free();
    CQvEUIElement parent(0, 0, 1920, 1080, nullptr);
    parent.m_fAlpha = 0.5f;
    auto* box = new CQvEUIElement(100, 100, 200, 100, nullptr);
    CQvEUIImage& on = box->GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::PAINT_BOX_FILLED;
    on.m_tColorFill = CQvEColor(1.0f, 0.0f, 0.0f, 0.5f);
    parent.AddElement(box);
    box->Draw();
    ASSERT_EQ(g_t2DTools.m_arrQuads.count, 4u);
    const float want[4][2] = {{50, 100}, {50, 50}, {150, 100}, {150, 50}};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(g_t2DTools.m_arrQuads[i].x, want[i][0]) << i;
        EXPECT_FLOAT_EQ(g_t2DTools.m_arrQuads[i].y, want[i][1]) << i;
        // Its own alpha times its parent's.
        EXPECT_EQ(g_t2DTools.m_arrQuads[i].colour, 0x3FFF0000u) << i;
    }
    // A border of width 2 is four bands; a transparent fill draws none.
    g_t2DTools.m_arrQuads.Free();
    on.m_tColorFill.a = 0.0f;
    on.m_tColorBorder = CQvEColor(1, 1, 1, 1);
    on.m_iBorderWidth = 2;
    box->Draw();
    EXPECT_EQ(g_t2DTools.m_arrQuads.count, 16u);
    EXPECT_FLOAT_EQ(g_t2DTools.m_arrQuads[0].y - g_t2DTools.m_arrQuads[1].y, 1.0f) << "2 units, one pixel";

    // An image without its bitmap and a caption without its font draw nothing; the image is reported once.
    g_t2DTools.m_arrQuads.Free();
    on.m_uPaint = CQvEUIImage::PAINT_BITMAP;
    on.m_Bitmap = "general\\fondo_input_option";
    box->SetCaption("Penalti");
    box->SetTextFontTtf("NoSuchFace", 16);
    box->Draw();
    box->Draw();
    EXPECT_EQ(g_t2DTools.m_arrQuads.count, 0u);
    int reports = 0;
    for (const std::string& line : trace.Lines())
        reports += line.find("fondo_input_option") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
    g_t2DTools.m_arrQuads.Free();
}

TEST(UIElementTest, DefaultsAndTheFourConstructorForms)
{
    CUIFixture ui;
    const CQvEUIElement byCaption("Primera\\nSegunda");
    EXPECT_EQ(byCaption.m_Caption, "Primera\nSegunda");
    EXPECT_EQ(byCaption.m_uFlags, 0x100000u);
    EXPECT_EQ(byCaption.m_uTextGravityX, 1u);
    EXPECT_EQ(byCaption.m_uTextGravityY, 1u);
    for (float pad : byCaption.m_aPadding)
        EXPECT_EQ(pad, 2.0f);
    EXPECT_EQ(std::bit_cast<uint32_t>(byCaption.m_fLineHeight), 0xFFFFFFFFu) << "line height unset";
    EXPECT_TRUE(byCaption.m_bEventsEnabled && byCaption.m_bEnabled && byCaption.m_bVisible);
    EXPECT_FALSE(byCaption.m_bShadow);
    EXPECT_EQ(byCaption.m_fShadowSize, 1.0f);
    EXPECT_EQ(byCaption.m_fShadowAlpha, 1.0f);
    EXPECT_TRUE(byCaption.m_tTransform.IsIdentity());
    ASSERT_EQ(byCaption.m_arrImages.count, 1u);
    EXPECT_EQ(byCaption.m_arrImages[0].m_Name, "on");
    EXPECT_EQ(byCaption.m_arrImages[0].m_uPaint, 0u);
    EXPECT_EQ(byCaption.m_uOnImage + byCaption.m_uOverImage + byCaption.m_uOffImage, 0);
    for (const CQvEUIElement::tCallbackData& slot : byCaption.m_aCallbacks)
        EXPECT_EQ(slot.function, nullptr);

    const CQvEUIElement byPosition(CQvEVector2(10, 20), 300, 40, "a\\nb");
    const CQvEUIElement byCorners(CQvEVector2(10, 20), CQvEVector2(310, 60), "a\\nb");
    const CQvEUIElement byNumbers(10, 20, 300, 40, "a\\nb");
    for (const CQvEUIElement* e : {&byPosition, &byCorners, &byNumbers})
    {
        ExpectPoint(e->m_vPos, 10, 20, "position");
        EXPECT_EQ(e->m_fWidth, 300.0f);
        EXPECT_EQ(e->m_fHeight, 40.0f);
        EXPECT_EQ(e->m_Caption, "a\nb");
        EXPECT_EQ(e->m_pParent, nullptr);
    }
}

TEST(UIElementTest, GravityPlacesAChildAgainstItsReference)
{
    CUIFixture ui;
    // A 400 x 200 parent; a 50 x 40 child; the words and the offset give its relative position.
    struct SCase
    {
        uint32_t gx, gy;
        float x, y;
        float wantX, wantY;
    };
    using E = CQvEUIElement;
    const SCase cases[] = {
        {E::GRAVITY_LEFT, E::GRAVITY_TOP, 5, 6, 5, 6},
        {E::GRAVITY_CENTRE, E::GRAVITY_CENTRE, 0, 0, 175, 80},
        {E::GRAVITY_RIGHT, E::GRAVITY_BOTTOM, -10, -5, 340, 155},
        // Outside the reference: beside its edges.
        {E::GRAVITY_LEFT | E::GRAVITY_OUTSIDE, E::GRAVITY_TOP | E::GRAVITY_OUTSIDE, 0, 0, -50, -40},
        {E::GRAVITY_RIGHT | E::GRAVITY_OUTSIDE, E::GRAVITY_BOTTOM | E::GRAVITY_OUTSIDE, 0, 0, 400, 200},
        // No position bit: the offset alone; the first bit in the order left, centre, right wins.
        {0, 0, 7, 8, 7, 8},
        {E::GRAVITY_LEFT | E::GRAVITY_RIGHT, E::GRAVITY_CENTRE | E::GRAVITY_BOTTOM, 0, 0, 0, 80},
    };
    CQvEUIElement parent(100, 100, 400, 200, nullptr);
    for (const SCase& c : cases)
    {
        auto* child = new CQvEUIElement(0, 0, 50, 40, nullptr);
        parent.AddElementAt(child, c.gx, c.gy, c.x, c.y);
        ExpectPoint(child->m_vPos, c.wantX, c.wantY, std::to_string(c.gx) + "/" + std::to_string(c.gy));
        EXPECT_TRUE(child->m_uGravityX & E::GRAVITY_INSIDE || child->m_uGravityX & E::GRAVITY_OUTSIDE);
    }
    // Against a reference that is not the parent: its relative position is added.
    auto* sibling = new CQvEUIElement(30, 40, 100, 100, nullptr);
    auto* child = new CQvEUIElement(0, 0, 50, 40, nullptr);
    parent.AddElement(sibling);
    parent.AddElement(child);
    child->m_pGravityRef = sibling;
    child->m_uGravityX = E::GRAVITY_RIGHT | E::GRAVITY_OUTSIDE;
    child->m_uGravityY = E::GRAVITY_CENTRE | E::GRAVITY_INSIDE;
    child->ApplyGravity(2, 0);
    ExpectPoint(child->m_vPos, 30 + 100 + 2, 40 + 30, "beside the sibling");

    // The manager places top-level elements against the reference size.
    struct SPlace
    {
        uint32_t gx, gy;
        float wantX, wantY;
    };
    const SPlace places[] = {{E::GRAVITY_LEFT, E::GRAVITY_TOP, 10, 20},
                             {E::GRAVITY_CENTRE, E::GRAVITY_CENTRE, 760 + 10, 390 + 20},
                             {E::GRAVITY_RIGHT, E::GRAVITY_BOTTOM, 1520 + 10, 780 + 20}};
    for (const SPlace& p : places)
    {
        CQvEUIElement window(0, 0, 400, 300, nullptr);
        ui.m_tUI.PlaceElement(&window, p.gx, p.gy, 10, 20);
        ExpectPoint(window.m_vPos, p.wantX, p.wantY, "placed");
        EXPECT_EQ(window.m_uPivot, 0u);
    }
}

TEST(UIElementTest, PivotsChainThroughNestedElements)
{
    CUIFixture ui;
    // Three levels, each centred on its parent's bottom-right corner and so on.
    CQvEUIElement root(0, 0, 1000, 800, nullptr);
    auto* middle = new CQvEUIElement(-20, -10, 200, 100, nullptr);
    middle->m_uPivot = 8;
    middle->m_uParentPivot = 8;
    root.AddElement(middle);
    auto* inner = new CQvEUIElement(5, 5, 40, 20, nullptr);
    inner->m_uPivot = 4;
    inner->m_uParentPivot = 4;
    middle->AddElement(inner);
    ExpectPoint(middle->GetAbsPosition(0), 1000 - 20 - 200, 800 - 10 - 100, "middle");
    ExpectPoint(inner->GetAbsPosition(0), 780 + 100 + 5 - 20, 690 + 50 + 5 - 10, "inner");
    ExpectPoint(inner->GetAbsPosition(8), 780 + 100 + 5 + 20, 690 + 50 + 5 + 10, "inner corner");
    // Moved under another parent keeping its place: pivots top-left and the same corner.
    const CQvEVector2 before = inner->GetAbsPosition(0);
    inner->SetParentEx(&root, true);
    ExpectPoint(inner->GetAbsPosition(0), before.x, before.y, "kept");
    EXPECT_EQ(inner->m_uPivot, 0u);
    EXPECT_EQ(inner->m_uParentPivot, 0u);
    // With no parent it becomes a top-level element of the manager.
    inner->SetParentEx(nullptr, false);
    EXPECT_TRUE(ui.m_tUI.IsTopLevel(inner));
    // The hierarchy box: the element and its shown descendants, relative to its parent.
    CQvEUIElement holder(10, 10, 100, 100, nullptr);
    auto* wide = new CQvEUIElement(50, -5, 200, 20, nullptr);
    auto* hidden = new CQvEUIElement(-500, -500, 10, 10, nullptr);
    hidden->SetVisible(false);
    holder.AddElement(wide);
    holder.AddElement(hidden);
    const CQvEBox2 all = holder.GetRelBoxHierarchy();
    ExpectPoint(all.min, 10, 5, "box min");
    ExpectPoint(all.max, 260, 110, "box max");
}

TEST(UIElementTest, RemovingAStateKeepsTheRolesOnTheirImages)
{
    CUIFixture ui;
    CQvEUIElement e;
    e.GetOrCreateState("glow");
    e.GetOrCreateState("over");
    e.GetOrCreateState("off");
    e.GetOrCreateState("selected").m_tColorFill = CQvEColor(0, 1, 0, 1);
    // New states named for a role take it.
    EXPECT_EQ(e.m_uOverImage, 2);
    EXPECT_EQ(e.m_uOffImage, 3);
    EXPECT_TRUE(e.RemoveImage("glow"));
    EXPECT_EQ(e.m_arrImages.count, 4u);
    EXPECT_EQ(e.m_arrImages[1].m_Name, "over");
    EXPECT_EQ(e.m_arrImages[3].m_Name, "selected");
    EXPECT_EQ(e.m_arrImages[3].m_tColorFill.g, 1.0f);
    EXPECT_EQ(e.m_uOnImage, 0);
    EXPECT_EQ(e.m_uOverImage, 1);
    EXPECT_EQ(e.m_uOffImage, 2);
    // The removed role's index falls back to the first image.
    EXPECT_TRUE(e.RemoveImage("over"));
    EXPECT_EQ(e.m_uOverImage, 0);
    EXPECT_EQ(e.m_uOffImage, 1);
    EXPECT_FALSE(e.RemoveImage("over"));
    EXPECT_FALSE(e.RemoveImage(nullptr));
    // One image left, in every role.
    CQvEUIImage& only = e.SetImageUnique("plain");
    EXPECT_EQ(e.m_arrImages.count, 1u);
    EXPECT_EQ(&only, &e.m_arrImages[0]);
    EXPECT_EQ(only.m_Name, "plain");
    EXPECT_EQ(e.m_uOnImage + e.m_uOverImage + e.m_uOffImage, 0);
}

namespace {

struct SOrder
{
    std::vector<std::string> log;
    CQvEUIElement* owner = nullptr;
};

void First(CQvEUIElement*, void* data)
{
    auto* order = static_cast<SOrder*>(data);
    order->log.push_back("first");
    // A handler that unsets its own event stops none of those already called for.
    if (order->owner)
        order->owner->UnsetCallback("ok");
}

void Second(CQvEUIElement*, void* data) { static_cast<SOrder*>(data)->log.push_back("second"); }

} // namespace

TEST(UIElementTest, SlotsOutsideTheTableAreRefusedAndEveryHandlerOfANameRuns)
{
    CUIFixture ui;
    CQvEUIElement e;
    SOrder order;
    order.owner = &e;
    e.SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &Second, &order);
    for (int slot : {-1, 15, 1000})
    {
        e.SetCallbackSlot(slot, &First, &order);
        EXPECT_FALSE(e.ExecuteCallbackSlot(slot)) << slot;
    }
    EXPECT_FALSE(e.ExecuteCallbackSlot(CQvEUIElement::OnChangeValue)) << "empty slot";
    EXPECT_TRUE(e.ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease));
    e.m_bEventsEnabled = false;
    EXPECT_FALSE(e.ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease));
    e.m_bEventsEnabled = true;
    EXPECT_EQ(order.log, std::vector<std::string>{"second"});

    order.log.clear();
    e.AddEventHandler("ok", &First, &order);
    e.AddEventHandler("ok", &Second, &order);
    CQvEUIElement sender;
    EXPECT_TRUE(e.ExecuteCallbackFrom("ok", &sender));
    EXPECT_EQ(order.log, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(e.ExecuteCallbackFrom("ok", &sender)) << "unset by its first handler";
    EXPECT_FALSE(e.ExecuteCallbackFrom(nullptr, &sender));
}

TEST(UIElementTest, AMissingAttributeIsAbsentAndObjectsKeepTheirClass)
{
    CQvEUIElement e;
    EXPECT_EQ(e.GetAttr("index"), nullptr);
    EXPECT_FALSE(e.HasAttr("index"));
    EXPECT_EQ(e.GetAttr(nullptr), nullptr);
    // A pointer is kept whole, with its class: read back only as that class.
    CQvEUIElement target;
    e.SetAttrObject("row", &target, "CQvEUIElement");
    EXPECT_EQ(e.GetAttrObject("row", "CQvEUIElement"), &target);
    EXPECT_EQ(e.GetAttrObject("row", "CQvnJugador"), nullptr);
    EXPECT_EQ(e.GetAttrObject("missing", "CQvEUIElement"), nullptr);
    // A number over the same name drops the object.
    e.SetAttrNumber("row", 3);
    EXPECT_EQ(e.GetAttrObject("row", "CQvEUIElement"), nullptr);
    EXPECT_EQ(e.GetAttr("row")->m_iValue, 3);
    EXPECT_EQ(e.GetAttr("row")->m_sText, "");
    int64_t big = int64_t(1) << 40;
    e.SetAttrNumber("big", big);
    EXPECT_EQ(e.GetAttr("big")->m_iValue, big);
}

TEST(UIElementTest, TheDeepestShownElementUnderThePointerIsFound)
{
    CUIFixture ui;
    auto* root = new CQvEUIElement(100, 100, 400, 400, nullptr);
    auto* back = new CQvEUIElement(0, 0, 200, 200, nullptr);
    auto* front = new CQvEUIElement(50, 50, 200, 200, nullptr);
    auto* deep = new CQvEUIElement(10, 10, 20, 20, nullptr);
    root->AddElement(back);
    root->AddElement(front);
    back->AddElement(deep);
    ui.m_tUI.AddElement(root);
    struct SCase
    {
        float x, y;
        CQvEUIElement* want;
    };
    const SCase cases[] = {
        {115, 115, deep}, {110, 110, deep}, // edges count
        {105, 105, back}, {200, 200, front}, {400, 400, root}, {90, 90, nullptr}, {500, 500, root},
    };
    for (const SCase& c : cases)
    {
        ui.MoveTo(c.x, c.y);
        EXPECT_EQ(root->GetAnyMouseElement(), c.want) << c.x << "," << c.y;
    }
    // Hidden ancestors hide their subtree.
    back->SetVisible(false);
    ui.MoveTo(115, 115);
    EXPECT_EQ(root->GetAnyMouseElement(), root);
    EXPECT_TRUE(root->IsOnTop());
    EXPECT_TRUE(deep->IsOnTop());
    EXPECT_TRUE(root->IsInHierarchy(deep));
    EXPECT_FALSE(deep->IsInHierarchy(root));
}

TEST(UIElementTest, CaptionsWrapAtTheWidthInsideThePaddings)
{
    CUIFixture ui;
    // A fixed-width face: every character is as wide as the next.
    CQvEFont mono;
    CPackageFixture files;
    CQvEFont::ReleaseTtf();
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    };
    const std::string monoFace = read("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf");
    ASSERT_FALSE(monoFace.empty()) << "fonts-liberation (tools/setup.sh) gives the fixed-width face";
    files.Dir().Write("Textures/Fonts/Mono.ttf", monoFace);
    files.Dir().Write("Textures/Fonts/LatoRegular.ttf",
                      read(std::string(QV_SOURCE_DIR) + "/game/textures/fonts/LatoRegular.ttf"));
    ASSERT_TRUE(mono.LoadTtf("Textures\\Fonts\\Mono.ttf", 20));
    const float advance = mono.GetTextWidth("x");
    ASSERT_GT(advance, 5.0f);
    EXPECT_EQ(mono.GetTextWidth("abcdefghij"), 10 * advance);

    CQvEUIElement e(0, 0, 0, 0, nullptr);
    e.m_bCaptionWrap = true;
    struct SCase
    {
        const char* text;
        float chars; // the room inside the paddings, in characters
        int lines;
        int widest; // characters of the widest line
    };
    const SCase
        cases[] =
            {
                {"uno dos tres", 20, 1, 12}, {"uno dos tres", 7, 2, 7},
                {"uno dos tres", 3, 3, 4}, // "tres" does not fit and keeps a line of its own
                {"uno\ndos tres", 20, 2, 8}, {"internacionalmente", 5, 1, 18},
                {"a  b", 1, 2, 1},           {"", 10, 0, 0},
            };
    for (const SCase& c : cases)
    {
        e.m_fWidth = c.chars * advance + e.m_aPadding[0] + e.m_aPadding[2];
        float w = 0, h = 0;
        e.MeasureCaption(w, h, c.text, &mono);
        EXPECT_FLOAT_EQ(w, c.widest * advance) << c.text << " in " << c.chars;
        EXPECT_FLOAT_EQ(h, c.lines * mono.GetLineHeight()) << c.text << " in " << c.chars;
    }
    // The element's own line height and text scale count; unwrapped, one line a line break.
    e.m_fWidth = 3.5f * advance + 4;
    e.m_fLineHeight = 30.0f;
    e.m_fTextScaleX = 0.5f;
    float w = 0, h = 0;
    e.MeasureCaption(w, h, "uno dos tres", &mono);
    EXPECT_FLOAT_EQ(w, 7 * advance * 0.5f);
    EXPECT_FLOAT_EQ(h, 60.0f);
    e.m_bCaptionWrap = false;
    e.MeasureCaption(w, h, "uno dos tres", &mono);
    EXPECT_FLOAT_EQ(h, 30.0f);
    e.MeasureCaption(w, h, "uno dos tres", nullptr);
    EXPECT_EQ(w + h, 0.0f);

    // A proportional face wraps by its own widths: each line fits, and no word was split.
    CQvEUILabel label(0, 0, 300, 0, "El partido se juega el domingo en el estadio municipal");
    label.SetTextFontTtf("LatoRegular", 20);
    label.m_bCaptionWrap = true;
    label.ResizeToCaption();
    CQvEFont* lato = CQvEFont::GetTtf("LatoRegular", 20);
    ASSERT_NE(lato, nullptr);
    const int lines = int(std::lround((label.m_fHeight - 4) / lato->GetLineHeight()));
    EXPECT_GE(lines, 2);
    EXPECT_LE(lines, 4);
    EXPECT_EQ(label.m_fWidth, 300.0f) << "a wrapped caption keeps its width";
    float measured = 0;
    label.MeasureCaption(measured, h, label.m_Caption.c_str(), lato);
    EXPECT_LE(measured, 296.0f);
    CQvEFont::ReleaseTtf();
}

TEST(UIElementTest, TheDrawnRectangleIsKeptInWholePixels)
{
    CUIFixture ui;
    ui.m_tUI.UpdateScale(1280, 720);
    auto* loading = new CQvEUIElement(300, 600, 600, 300, nullptr);
    loading->m_Name = "loading";
    ui.m_tUI.AddElement(loading);
    ui.m_tUI.Render();
    CQvEUIElement* found = ui.m_tUI.FindElement("loading");
    ASSERT_EQ(found, loading);
    EXPECT_EQ(found->m_aPixelRect[0], 200);
    EXPECT_EQ(found->m_aPixelRect[1], 400);
    EXPECT_EQ(found->m_aPixelRect[2], 400);
    EXPECT_EQ(found->m_aPixelRect[3], 200);
    g_t2DTools.m_arrQuads.Free();
}
