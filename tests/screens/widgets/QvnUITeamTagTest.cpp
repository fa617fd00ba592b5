// The clubs' name tags: their layout by mode and alignment, and the renaming
// of a club in one tag, which every other tag of the club follows.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "club/QvnEquipo.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/QvnUITeamFrame.h"
#include "screens/widgets/QvnUITeamTag.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "screens/widgets/inputs/QvnUIEditLabel.h"
#include "ui/controls/QvEUIInputText.h"

using namespace qvtest;

namespace {

std::map<const CQvEUIElement*, int> g_mapRuns;
const CQvEUIElement* g_pThrower = nullptr;

// The tags' own renaming handler, counted (and made to fail for one label).
void CountedRename(CQvEUIElement* label, void* data)
{
    ++g_mapRuns[label];
    QvnRenameClubFromTag(label, data);
    if (label == g_pThrower)
        throw std::runtime_error("handler failed");
}

void AddShieldPictures()
{
    CWidgetFixture::AddPicture("shields\\ShieldBackgroundAA", 40.0f, 50.0f);
    CWidgetFixture::AddPicture("shields\\ShieldBorderAA", 44.0f, 54.0f);
    CWidgetFixture::AddPicture("shields\\ShieldTemplateAA", 40.0f, 50.0f);
    CWidgetFixture::AddPicture("shields\\ShieldFrameAA", 40.0f, 50.0f);
    CWidgetFixture::AddPicture("shields\\ShirtStripShortBackground", 64.0f, 16.0f);
}

} // namespace

TEST(QvnUITeamTagTest, RenamingOneTagRenamesEveryTagOfTheClubWithEachHandlerOnce)
{
    CWidgetFixture ui;
    AddShieldPictures();
    CQvnEquipo club(5), other(6);
    club.m_sNombreLargo = "Atletico Norte";
    other.m_sNombreLargo = "Deportivo Sur";
    auto* panel = new CQvEUIElement(0.0f, 0.0f, 1920.0f, 1080.0f, nullptr);
    ui.m_tUI.AddElement(panel);
    auto* tag = new CQvnUITeamTag(&club);
    auto* old = new CQvnUITeamTagOld(&club);
    auto* right = new CQvnUITeamTag(&club, false, 2);
    auto* rival = new CQvnUITeamTag(&other);
    CQvnUIEditLabel* labels[4] = {tag->GetName(), old->GetName(), right->GetName(), rival->GetName()};
    for (CQvEUIElement* e : {static_cast<CQvEUIElement*>(tag), static_cast<CQvEUIElement*>(old),
                             static_cast<CQvEUIElement*>(right), static_cast<CQvEUIElement*>(rival)})
        panel->AddElement(e);
    for (CQvnUIEditLabel* label : labels)
        label->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountedRename, nullptr);
    EXPECT_EQ(labels[0]->GetOrigin(), &club);
    EXPECT_EQ(labels[3]->GetOrigin(), &other);

    g_mapRuns.clear();
    labels[0]->SetCaption("Real Norte");
    labels[0]->FireEvent(CQvEUIElement::OnChangeValue);
    EXPECT_STREQ(club.m_sNombreLargo.c_str(), "Real Norte");
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(labels[i]->m_Caption.c_str(), "Real Norte") << i;
        EXPECT_STREQ(labels[i]->GetInput()->m_Caption.c_str(), "Real Norte") << i;
        EXPECT_EQ(g_mapRuns[labels[i]], 1) << "handler of tag " << i;
    }
    EXPECT_STREQ(labels[3]->m_Caption.c_str(), "Deportivo Sur");
    EXPECT_EQ(g_mapRuns[labels[3]], 0);
    EXPECT_STREQ(other.m_sNombreLargo.c_str(), "Deportivo Sur");
    for (CQvnUIEditLabel* label : CQvnUIEditLabel::GetList())
        EXPECT_FALSE(label->m_bBusy);

    // A handler that fails leaves no busy mark behind, and the next rename still reaches every tag.
    g_pThrower = labels[1];
    labels[2]->SetCaption("Norte CF");
    EXPECT_THROW(labels[2]->FireEvent(CQvEUIElement::OnChangeValue), std::runtime_error);
    g_pThrower = nullptr;
    for (CQvnUIEditLabel* label : CQvnUIEditLabel::GetList())
        EXPECT_FALSE(label->m_bBusy);
    labels[1]->SetCaption("Union Norte");
    labels[1]->FireEvent(CQvEUIElement::OnChangeValue);
    EXPECT_STREQ(labels[0]->m_Caption.c_str(), "Union Norte");
    EXPECT_STREQ(labels[2]->m_Caption.c_str(), "Union Norte");

    // The old tag shown with another club joins that club's renaming group.
    old->Set(&other);
    EXPECT_EQ(labels[1]->GetOrigin(), &other);
    EXPECT_STREQ(labels[1]->m_Caption.c_str(), "Deportivo Sur");
}

TEST(QvnUITeamTagTest, TheShieldSitsNinetyTwoInWithoutATextAndAtTheEdgeWithOne)
{
    CWidgetFixture ui;
    AddShieldPictures();
    CQvnEquipo club(5);
    club.m_sNombreLargo = "Atletico";
    struct SCase
    {
        int32_t mode;
        const char* text;
        bool left;
        float width;
        float shieldEdge;
    } const cases[] = {{2, "", true, 350.0f, 92.0f},
                       {2, "3 puntos", true, 350.0f, 0.0f},
                       {4, "", true, 247.0f, 0.0f},
                       {2, "", false, 350.0f, 92.0f}};
    for (const SCase& c : cases)
    {
        CQvnUITeamTag tag(&club, c.left, c.mode, c.text);
        EXPECT_FLOAT_EQ(tag.m_fWidth, c.width) << c.mode;
        const CQvEBox2 frame = tag.GetShieldFrame()->GetAbsBox();
        const float edge = c.left ? frame.min.x : c.width - frame.max.x;
        EXPECT_FLOAT_EQ(edge, c.shieldEdge) << c.mode << " " << c.text;
        EXPECT_FLOAT_EQ(tag.GetShieldFrame()->m_fWidth, tag.GetShield()->m_fWidth);
        EXPECT_FLOAT_EQ(tag.GetShieldFrame()->m_fHeight, 30.0f);
        EXPECT_TRUE(tag.m_uFlags & CQvEUIElement::FLAG_CLIP_CHILDREN);
        EXPECT_STREQ(tag.FindChild("name_lbl")->m_Caption.c_str(), "Atletico");
        EXPECT_NE(tag.FindChild("text_lbl"), nullptr);
    }
    CQvnUITeamTag band(&club, true, 1);
    EXPECT_NEAR(band.GetState("on")->m_tColorFill.r, 0.603922f, 1e-5f) << "the highlight band";
    CQvnUITeamTag loose(&club, true, 3);
    EXPECT_FALSE(loose.m_uFlags & CQvEUIElement::FLAG_CLIP_CHILDREN);
}

TEST(QvnUITeamTagTest, TheOldTagLaysItsPartsOutRightAligned)
{
    CWidgetFixture ui;
    AddShieldPictures();
    CQvnEquipo club(5);
    club.m_sNombreLargo = "Atletico";
    CQvnUITeamTagOld tag(&club, true);
    EXPECT_FLOAT_EQ(tag.m_fWidth, 137.0f);
    EXPECT_FLOAT_EQ(tag.GetBackFrame()->GetAbsBox().min.x, 0.0f);
    EXPECT_FLOAT_EQ(tag.GetBackFrame()->m_fWidth, 70.0f);
    EXPECT_FLOAT_EQ(tag.GetShield()->GetAbsBox().GetCenter().x, 0.0f);
    tag.Layout();
    EXPECT_FLOAT_EQ(tag.GetBackFrame()->GetAbsBox().max.x, 137.0f);
    EXPECT_FLOAT_EQ(tag.GetShield()->GetAbsBox().GetCenter().x, 137.0f);
    EXPECT_FLOAT_EQ(tag.GetName()->GetAbsBox().max.x, 122.0f);
    EXPECT_EQ(tag.GetName()->m_uTextGravityX, uint32_t(CQvEUIElement::GRAVITY_RIGHT));
}
