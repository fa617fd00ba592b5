#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/QvEGlobals.h"
#include "core/QvELog.h"
#include "reflection/QvEProperty.h"
#include "reflection/QvEPropertyBasic.h"

namespace {

int s_pipe = -1;

// Writes each clean-up as "<row>," and, once the log lock is gone, logs a
// line (which must neither crash nor use the lock) and notes "L".
void OnRow(int row, bool built)
{
    if (built)
        return;
    std::string note = std::to_string(row) + ",";
    if (row == 2 && g_pLogLock == nullptr)
    {
        LogPrintf("#*[Test] despues del cerrojo\n");
        note += "L,";
    }
    ssize_t ignored = write(s_pipe, note.data(), note.size());
    (void)ignored;
}

TEST(GlobalsTest, BuiltInOrderAndCleanedUpInReverse)
{
    const int* rows = nullptr;
    int count = QvEGlobalsBuilt(&rows);
    EXPECT_EQ(std::vector<int>(rows, rows + count), (std::vector<int>{1, 2, 5, 6, 10, 11, 13, 14, 15, 16}));
    ASSERT_NE(g_pLogLock, nullptr);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(fds[0]);
        s_pipe = fds[1];
        QvESetGlobalsObserver(OnRow);
        std::exit(0); // runs the clean-ups of the global objects
    }
    close(fds[1]);
    std::string seen;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof(buf))) > 0;)
        seen.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(seen, "16,15,14,13,11,10,6,5,2,L,1,");
}

TEST(GlobalsTest, UintIsTheOldestDescriptor)
{
    CQvEProperty* oldest = nullptr;
    for (CQvEProperty* p = CQvEProperty::GetListHead(); p; p = p->GetNext())
        oldest = p;
    ASSERT_NE(oldest, nullptr);
    EXPECT_EQ(oldest, CQvEPropertyInt::Uint());
    EXPECT_STREQ(oldest->GetName(), "UINT");
    EXPECT_EQ(oldest->GetValueSize(), 4u);
    EXPECT_EQ(CQvEProperty::Find("uint"), oldest);
}

} // namespace
