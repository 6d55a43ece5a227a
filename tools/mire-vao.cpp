// mire-vao: compiles vertex-animation XML sources into .vao files with the game's own compiler, for
// test data and the placeholder data tree.
static const char kHelp[] = R"(usage: mire-vao BASE...     compiles BASE.xml into BASE.vao for every BASE
       mire-vao --help

The source is the XML export of a vertex animation:
  <animation version="1.1" frames_count="N" fps="F" numFaces="T" texture_name="picture.png">
    <texture_coords> 3 x T of <coord u="" v=""/> </texture_coords>
    <world_center_object xCenter="" yCenter="" sizeX="" sizeY=""/>
    N of <frame alpha="1.0"> 3 x T of <vertex x="" y="" z=""/> </frame>
  </animation>
Version "1.1" stores per-frame alphas and marker tracks (triangles at z -100 or deeper); any other
version only the mesh. A refused source leaves BASE.vao as it was; the reason is printed and the
exit status is 1.
)";

#include "objects/VertexAnimFile.h"
#include "platform/KLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

// The compiler's outcome is learned from its log: the log goes to a temporary file, every BASE is
// compiled, and the file is then searched for message box lines.
int main(int argc, char **argv) {
    // No argument at all is a usage error (stderr, status 2), while asked-for help is a success
    // (stdout, status 0).
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kHelp, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    // The compiler reports through error boxes; headless they become log lines, which are printed.
    setenv("MIRE_HEADLESS", "1", 1);
    const char *tmp = std::getenv("TMPDIR");
    std::string log = std::string(tmp && *tmp ? tmp : "/tmp") + "/mire-vao-XXXXXX";
    // mkstemp creates the file and replaces the XXXXXX inside log itself, so log holds the real
    // path afterwards. The descriptor isn't needed, as KLog opens the file by name.
    const int fd = mkstemp(log.data());
    if (fd < 0) {
        std::fprintf(stderr, "mire-vao: can't make a temporary log\n");
        return 1;
    }
    close(fd);
    KLog::open(std::wstring(log.begin(), log.end()).c_str(), "mire-vao", "");
    // A refused BASE doesn't stop the loop; the ones after it are still compiled.
    for (int i = 1; i < argc; ++i) {
        const std::string base = argv[i];
        Mire::CompileVertexAnimation(std::wstring(base.begin(), base.end()));
    }
    // The log is closed before it is read back, so that no line is still to come.
    KLog::close();
    std::ifstream in(log);
    std::string line;
    int boxes = 0;
    while (std::getline(in, line))
        if (line.find("System: message box") != std::string::npos) {
            std::fprintf(stderr, "mire-vao: %s\n", line.c_str());
            ++boxes;
        }
    std::remove(log.c_str());
    // Any number of boxes, 1 or 5, gives the same status 1.
    return boxes ? 1 : 0;
}
