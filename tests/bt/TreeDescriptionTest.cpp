#include <gtest/gtest.h>

#include <cfloat>

#include "bt/TreeDescription.h"

using namespace myBT;

TEST(TreeDescriptionTest, BlocksGuardsBodiesAndNestedChainsAreRead)
{
    const STreeDescription d = ParseTreeDescription("keeper", R"(
# The keeper
- `24` IsBusy or IsSelected or not IsPlaying -> Stop
- `30` HasBall ->
  - `32` CanPass(0, FLT_MAX, 1) and not HaveContraryNear(10) -> BallPass("PASS", 0, FLT_MAX, 1)
  - else -> PosicionaPorteroDespeje (fuera area) [PosicionaPorteroDespeje]
- `36` (HaveContraryNear(10) and not GoalKeeperCanTakeBallInHands) or IsBadResults -> Despeja [Despeje]("SHOOT")
- blocks of CrearSubarbolComun
- else -> PosicionaPorteroPeligro [PosicionaPortero](2)
)");
    ASSERT_TRUE(d.m_arrErrors.empty()) << FormatDescriptionErrors(d.m_sName, d.m_arrErrors);
    ASSERT_EQ(d.m_arrChain.size(), 5u);

    const SDescriptionItem& head = d.m_arrChain[0];
    EXPECT_EQ(head.m_iLine, 3);
    EXPECT_EQ(head.m_iBlock, 24);
    EXPECT_EQ(head.m_tGuard.m_eKind, SDescriptionTerm::TERM_OR);
    ASSERT_EQ(head.m_tGuard.m_arrTerms.size(), 3u);
    EXPECT_EQ(head.m_tGuard.m_arrTerms[2].m_sName, "IsPlaying");
    EXPECT_TRUE(head.m_tGuard.m_arrTerms[2].m_bNegate);
    EXPECT_EQ(head.m_tBody.m_eKind, SDescriptionTerm::TERM_STOP);

    const SDescriptionItem& ball = d.m_arrChain[1];
    ASSERT_TRUE(ball.m_bChainBody);
    ASSERT_EQ(ball.m_arrChain.size(), 2u);
    const SDescriptionTerm& pass = ball.m_arrChain[0].m_tBody;
    EXPECT_EQ(pass.m_sName, "BallPass");
    ASSERT_EQ(pass.m_arrArgs.size(), 4u);
    EXPECT_TRUE(pass.m_arrArgs[0].m_bQuoted);
    EXPECT_EQ(pass.m_arrArgs[0].m_sText, "PASS");
    EXPECT_EQ(pass.m_arrArgs[2].m_sText, "FLT_MAX");
    const SDescriptionItem& otherwise = ball.m_arrChain[1];
    EXPECT_EQ(otherwise.m_eKind, SDescriptionItem::ITEM_ELSE);
    EXPECT_EQ(otherwise.m_tBody.m_sName, "PosicionaPorteroDespeje (fuera area)");
    EXPECT_EQ(otherwise.m_tBody.m_sBase, "PosicionaPorteroDespeje");

    const SDescriptionTerm& pressed = d.m_arrChain[2].m_tGuard;
    ASSERT_EQ(pressed.m_eKind, SDescriptionTerm::TERM_OR);
    EXPECT_EQ(pressed.m_arrTerms[0].m_eKind, SDescriptionTerm::TERM_AND);
    EXPECT_EQ(pressed.m_arrTerms[0].m_arrTerms[1].m_sName, "GoalKeeperCanTakeBallInHands");
    EXPECT_EQ(pressed.m_arrTerms[1].m_sName, "IsBadResults");
    EXPECT_EQ(d.m_arrChain[2].m_tBody.m_sName, "Despeja");
    EXPECT_EQ(d.m_arrChain[2].m_tBody.m_sBase, "Despeje");

    EXPECT_EQ(d.m_arrChain[3].m_eKind, SDescriptionItem::ITEM_SUBTREE);
    EXPECT_EQ(d.m_arrChain[3].m_sSubtree, "CrearSubarbolComun");
    EXPECT_EQ(d.m_arrChain[4].m_tBody.m_arrArgs[0].m_sText, "2");
}

TEST(TreeDescriptionTest, FaultsAreReportedAtTheirLine)
{
    struct Case
    {
        const char* text;
        int32_t line;
        const char* message;
    };
    const Case cases[] = {
        {"- `1` A -> X\n- `2` B ->\n- `3` C -> Y", 2, "neither a leaf nor an indented list"},
        {"- `1` A X", 1, "\"->\" is missing"},
        {"- `1` A and B or C -> X", 1, "need parentheses"},
        {"- `1` not (A and B) -> X", 1, "only a condition can be negated"},
        {"- `1` (A and B -> X", 1, "\")\" is missing"},
        {"- `1` A) -> X", 1, "unexpected \")\""},
        {"- `1` A and -> X", 1, "the guard ends"},
        {"- `1` -> X", 1, "no guard"},
        {"\n- `1` A -> X\n\t- `2` B -> Y", 3, "tabs"},
        {"- `1` A -> X\n* `2` B -> Y", 2, "must start with"},
        {"- else -> X\n- `2` B -> Y", 2, "nothing may follow the else"},
        {"- `1` A -> X\n  - `2` B -> Y", 2, "indented deeper"},
        {"  - `1` A -> X\n- `2` B -> Y", 2, "indented less"},
        {"- `1` CanPass(0,,1) -> X", 1, "malformed parameter list"},
        {"- `1` A -> BallPass(\"PASS\" x)", 1, "malformed parameter list"},
        {"- `1` A -> BallPass(\"PASS\"", 1, "malformed parameter list"},
        {"- `1` A -> Pass [Ball", 1, "\"]\" is missing"},
        {"- `1` A -> Two words", 1, "is not a leaf"},
        {"- A -> X", 1, "starts with its number"},
        {"- `12 A -> X", 1, "closing `"},
        {"- else ->", 1, "needs its leaf"},
        {"- blocks of", 1, "builder's name"},
        {"- `1` A$ -> X", 1, "unexpected \"$\""},
    };
    for (const Case& c : cases)
    {
        const STreeDescription d = ParseTreeDescription("bad", c.text);
        ASSERT_FALSE(d.m_arrErrors.empty()) << c.text;
        EXPECT_EQ(d.m_arrErrors[0].m_iLine, c.line) << c.text;
        EXPECT_NE(d.m_arrErrors[0].m_sText.find(c.message), std::string::npos)
            << c.text << " gave " << d.m_arrErrors[0].m_sText;
    }
    const STreeDescription d = ParseTreeDescription("bad", "- `1` A X");
    EXPECT_EQ(FormatDescriptionErrors(d.m_sName, d.m_arrErrors), "bad:1: \"->\" is missing\n");
}

TEST(TreeDescriptionTest, ParametersAreReadAsTheSignatureAsks)
{
    auto arg = [](const char* text, bool quoted = false) { return SDescriptionArg{quoted, text}; };
    std::vector<SLeafParam> params;
    std::string error;
    ASSERT_TRUE(
        ConvertLeafArgs("sffib", {arg("PASS", true), arg("FLT_MAX"), arg("-6.5"), arg("5"), arg("1")}, params, error))
        << error;
    EXPECT_EQ(params[0].m_sText, "PASS");
    EXPECT_EQ(params[1].m_fValue, FLT_MAX);
    EXPECT_EQ(params[2].m_fValue, -6.5f);
    EXPECT_EQ(params[3].m_iValue, 5);
    EXPECT_TRUE(params[4].m_bValue);
    EXPECT_EQ(params[4].m_cType, 'b');

    struct Case
    {
        const char* signature;
        std::vector<SDescriptionArg> args;
        const char* message;
    };
    const Case cases[] = {
        {"f", {}, "takes 1 parameters, not 0"},
        {"s", {arg("PASS")}, "must be a quoted text"},
        {"f", {arg("1.5", true)}, "must be a float"},
        {"f", {arg("FLT_MAX", true)}, "must be a float"},
        {"f", {arg("1.5x")}, "must be a float"},
        {"i", {arg("2.5")}, "must be an integer"},
        {"i", {arg("99999999999")}, "must be an integer"},
        {"b", {arg("2")}, "must be 1 or 0"},
        {"b", {arg("true")}, "must be 1 or 0"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(ConvertLeafArgs(c.signature, c.args, params, error)) << c.signature;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}
