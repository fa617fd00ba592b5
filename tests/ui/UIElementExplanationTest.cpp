// Explanation markup laid out as labels and icons, measured with the game's
// TrueType face, and the same markup stripped to plain text.
#include <gtest/gtest.h>

#include <string>

#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

TEST(UIElementExplanationTest, UnformatLeavesThePlainText)
{
    struct SCase
    {
        const char* markup;
        const char* plain;
    };
    const SCase cases[] = {
        {"", ""},
        {"Sin marcas", "Sin marcas"},
        {"$titleFichajes$normal\nTexto", "Fichajes\nTexto"},
        {"Un ''nombre'' y '''fuerte'''", "Un nombre y fuerte"},
        {"* uno\n* dos", "uno\ndos"},
        {"Pulsa $help(F1) para ayuda", "Pulsa F1 para ayuda"},
        {"Icono $ii(balon) aqu\xED", "Icono  aqu\xED"},
        {"a\\nb", "a\nb"},
        {"sin cierre $help(F2", "sin cierre F2"},
        {"3 * 4", "3 * 4"},
    };
    for (const SCase& c : cases)
        EXPECT_STREQ(CQvEUIElement::UnformatExplanation(c.markup).c_str(), c.plain) << c.markup;
}

TEST(UIElementExplanationTest, LaysTheMarkupOutAsLabelsAndIconsInsideTheParent)
{
    CUIFixture ui;
    CGameFolder game;
    CQvEFont* font = CQvEFont::GetTtf("LatoRegular", 20);
    ASSERT_NE(font, nullptr);
    ui.m_tUI.m_pDefaultFont = font;
    CQvEUIElement parent(0, 0, 400, 600, nullptr);
    const CQvEColor normal(0.8f, 0.8f, 0.8f, 1.0f), marked(1.0f, 0.8f, 0.0f, 1.0f), strong(0.0f, 0.8f, 1.0f, 1.0f);
    CQvEBox2 box;
    TQvEDArray<CQvEUIElement*> labels;
    const char* text = "$titleEl mercado$normal\n"
                       "Puedes ''fichar'' a '''cualquiera''' con $help(F5) y $ii(no_hay_imagen)\n"
                       "* una lista con un punto que es bastante larga para partirse en dos o tres lineas";
    CQvEUIElement::CreateExplanation(text, &parent, box, 10.0f, 20.0f, &labels, nullptr, 1.0f, normal, marked, strong);
    ASSERT_GT(labels.count, 4u);
    // Every added element lies inside the parent's width, and the box is their union.
    CQvEBox2 all(1e9f, 1e9f, -1e9f, -1e9f);
    for (uint32_t i = 0; i < parent.m_aChildren.count; ++i)
    {
        const CQvEUIElement* e = parent.m_aChildren[i];
        EXPECT_GE(e->m_vPos.x, 10.0f);
        EXPECT_LE(e->m_vPos.x + e->m_fWidth, 400.5f) << e->m_Caption.c_str();
        all.Join(CQvEBox2(e->m_vPos.x, e->m_vPos.y, e->m_vPos.x + e->m_fWidth, e->m_vPos.y + e->m_fHeight));
    }
    EXPECT_TRUE(box == all);
    EXPECT_FLOAT_EQ(box.min.x, 10.0f);
    EXPECT_FLOAT_EQ(box.min.y, 20.0f);

    // The title: white, 1.25 times the scale, on the first line.
    CQvEUIElement* title = labels[0];
    EXPECT_STREQ(title->m_Caption.c_str(), "El mercado");
    EXPECT_FLOAT_EQ(title->m_fTextScaleX, 1.25f);
    EXPECT_EQ(title->GetState("on")->m_tTextColor.ToARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(title->m_uTextGravityX, CQvEUIElement::GRAVITY_LEFT);
    EXPECT_EQ(title->m_uTextGravityY, CQvEUIElement::GRAVITY_TOP);
    // The marked passages in their colours, on one line after the title's.
    auto find = [&](const char* caption) -> CQvEUIElement* {
        for (uint32_t i = 0; i < labels.count; ++i)
            if (labels[i]->m_Caption == caption)
                return labels[i];
        return nullptr;
    };
    CQvEUIElement* fichar = find("fichar");
    CQvEUIElement* cualquiera = find("cualquiera");
    const CQvEUIElement* key = find("F5");
    ASSERT_NE(fichar, nullptr);
    ASSERT_NE(cualquiera, nullptr);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(fichar->GetState("on")->m_tTextColor.ToARGB(), marked.ToARGB());
    EXPECT_EQ(cualquiera->GetState("on")->m_tTextColor.ToARGB(), strong.ToARGB());
    EXPECT_GT(fichar->m_vPos.y, title->m_vPos.y);
    EXPECT_FLOAT_EQ(fichar->m_vPos.y, cualquiera->m_vPos.y);
    EXPECT_NEAR(fichar->m_fWidth, font->GetTextWidth("fichar"), 0.01f);
    // The bullet: a 15 x 15 square; its wrapped lines start after it, not under it.
    uint32_t at = parent.m_aChildren.count;
    for (uint32_t i = 0; i < parent.m_aChildren.count; ++i)
        if (parent.m_aChildren[i]->m_fWidth == 15.0f && parent.m_aChildren[i]->m_fHeight == 15.0f)
            at = i;
    ASSERT_LT(at, parent.m_aChildren.count);
    const CQvEUIElement* bullet = parent.m_aChildren[at];
    EXPECT_FLOAT_EQ(bullet->m_vPos.x, 10.0f);
    int bulletLines = 0;
    for (uint32_t i = at + 1; i < parent.m_aChildren.count; ++i)
    {
        ++bulletLines;
        EXPECT_GT(parent.m_aChildren[i]->m_vPos.x, bullet->m_vPos.x + 15.0f)
            << parent.m_aChildren[i]->m_Caption.c_str();
    }
    EXPECT_GE(bulletLines, 2) << "the long item wraps";

    // No parent: nothing made, the box is the start point.
    CQvEUIElement::CreateExplanation(text, nullptr, box, 5.0f, 6.0f, &labels, nullptr, 1.0f, normal, marked, strong);
    EXPECT_TRUE(box == CQvEBox2(5.0f, 6.0f, 5.0f, 6.0f));
    ui.m_tUI.m_pDefaultFont = nullptr;
}
