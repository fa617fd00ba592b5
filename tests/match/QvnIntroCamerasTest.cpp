#include <gtest/gtest.h>

#include "match/QvnIntroCameras.h"
#include "registry/RegistrySupport.h"

namespace {

class QvnIntroCamerasTest : public RegistryTest
{
};

} // namespace

// The authored flights come from the file; a read or a reset chooses none
// and plays none.
TEST_F(QvnIntroCamerasTest, AResetKeepsTheFlightsAndForgetsTheChosenOnes)
{
    CQvEGenericObject* object =
        ReadObject(CQvnIntroCameras::s_iType, "{ array<intro_cameras_camera> cameras { { array<string> "
                                              "compatible_stands { \"Stand_A\" } } { } } }");
    auto* intro = dynamic_cast<CQvnIntroCameras*>(object);
    ASSERT_NE(intro, nullptr);
    ASSERT_EQ(intro->m_arrCameras.count, 2u);
    EXPECT_EQ(intro->m_arrActiveCameras.count, 0u);

    intro->m_arrActiveCameras.Append(intro->m_arrCameras[0]);
    intro->m_uCurrent = 1;
    intro->m_fTime = 2.5f;
    intro->ReInit();
    EXPECT_EQ(intro->m_arrActiveCameras.count, 0u);
    EXPECT_EQ(intro->m_uCurrent, 0u);
    EXPECT_EQ(intro->m_fTime, 0.0f);
    ASSERT_EQ(intro->m_arrCameras.count, 2u);
    EXPECT_STREQ(intro->m_arrCameras[0].m_arrCompatibleStands[0].c_str(), "Stand_A");
    delete object;
}
