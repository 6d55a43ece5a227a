// The game executable as it stands: it starts the platform, writes its log in the per-user folder
// ("Start log:", the start-up lines, "End log"), says where the log is and ends with status 0.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

TEST(GameStartTest, WritesTheLogInThePerUserFolderAndSaysWhere) {
    const std::string out = MireTest::MakeTempDir("run") + "/stdout.txt";
    const std::string command = "'" + MireTest::BinaryDir() + "/mirethorne' > '" + out + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const std::string logPath =
        std::string(std::getenv("XDG_DATA_HOME")) + "/Quibworks/VeilOfQuorn_Mirethorne_ce/1.0/log.txt";
    EXPECT_EQ(MireTest::ReadFileBytes(out), "Mirethorne: the log is " + logPath + "\n");

    const std::string log = MireTest::ReadFileBytes(logPath);
    ASSERT_GT(log.size(), 10u);
    const std::string body = log.substr(10); // after the first line's time stamp
    EXPECT_EQ(body.rfind("Start log: Veil of Quorn: Mirethorne Collector's Edition 1.0\n", 0), 0u) << log;
    EXPECT_NE(log.find(": System: running on Linux"), std::string::npos) << log;
    EXPECT_NE(log.find(": System: data path is " + MireTest::BinaryDir() + "\n"), std::string::npos) << log;
    const std::string end = ": End log\n";
    EXPECT_EQ(log.compare(log.size() - end.size(), end.size(), end), 0) << log;
}

TEST(GameStartTest, DataPathComesFromMireDataDirWhenThatIsAFolder) {
    const std::string data = MireTest::MakeTempDir("data");
    struct Case {
        std::string setting, dataPath, warning;
    };
    const Case cases[] = {
        {data, data, ""},
        {data + "/", data, ""},
        {data + "/missing", MireTest::BinaryDir(),
         "System: MIRE_DATA_DIR '" + data + "/missing' is not a folder, WARNING"},
    };
    const std::string logPath =
        std::string(std::getenv("XDG_DATA_HOME")) + "/Quibworks/VeilOfQuorn_Mirethorne_ce/1.0/log.txt";
    for (const Case &c : cases) {
        const std::string command =
            "MIRE_DATA_DIR='" + c.setting + "' '" + MireTest::BinaryDir() + "/mirethorne' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string log = MireTest::ReadFileBytes(logPath);
        EXPECT_NE(log.find(": System: data path is " + c.dataPath + "\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("WARNING") != std::string::npos, !c.warning.empty()) << log;
        if (!c.warning.empty()) {
            EXPECT_NE(log.find(": " + c.warning + "\n"), std::string::npos) << log;
        }
    }
}

} // namespace
