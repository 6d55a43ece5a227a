// The scene folders of test data and of the placeholder data tree, written from one readable text: each
// folder's scene_base.btl (mire-btl's scene form), its close-ups, scene animations, the folder's resource
// group and the description of its placeholder pictures, which the art drawer draws. mire-scene's help
// gives the text's form.

#include "tools/SceneWriter.h"

#include "framework/BTLWriter.h"
#include "host/HostFiles.h"
#include "objects/VertexAnimFile.h"
#include "tools/SceneNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace MireTools {

namespace {

std::vector<std::string> SplitLines(const std::string &source) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= source.size()) {
        const size_t newline = source.find('\n', start);
        lines.push_back(
            source.substr(start, newline == std::string::npos ? std::string::npos : newline - start));
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    return lines;
}

// The words of a statement, without its comment: a '#' that ends the line or stands before a blank
// (a colour's '#' is followed by its digits).
std::vector<std::string> Words(const std::string &line) {
    size_t comment = line.find('#');
    while (comment != std::string::npos && comment + 1 < line.size() && line[comment + 1] != ' ' &&
           line[comment + 1] != '\t')
        comment = line.find('#', comment + 1);
    std::istringstream in(line.substr(0, comment));
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// Names that become file names and manifest entries: no paths, dots, quotes or markup.
bool IsPlainWord(const std::string &name) {
    return name.find_first_of("/\\.\"<>&") == std::string::npos;
}

bool WriteText(const std::string &path, const std::string &text) {
    return Host::WriteWholeFileAtomic(path, text.data(), text.size());
}

// Compiles the scene form of mire-btl; false with the reason in error.
bool CompileNamed(const std::string &source, std::vector<uint8_t> &out, std::string &error) {
    return CompileBTLText(SceneNamesToKeys(source), out, error);
}

// One folder being collected: its scene file's text, its pictures' manifest lines.
struct Folder {
    std::string path;  // below RES_DIR, e.g. "Scenes/Hall/closeups/Box"
    std::string group; // the resource group's id
    std::string nodes;
    std::string images;
};

class FolderWriter {
public:
    FolderWriter(std::string inputName, std::string resDir)
        : input(std::move(inputName)), res(std::move(resDir)) {}

    bool Run(const std::string &source) {
        const std::vector<std::string> lines = SplitLines(source);
        for (size_t i = 0; i < lines.size(); ++i) {
            lineNo = int(i) + 1;
            const std::vector<std::string> w = Words(lines[i]);
            if (inNode) {
                nodeText += lines[i] + "\n";
                if (!w.empty() && w[0] == "end") {
                    inNode = false;
                    // Each node is checked alone, so that an error names the line of the scene text.
                    std::vector<uint8_t> ignored;
                    std::string error;
                    if (!CompileNamed(nodeText, ignored, error)) {
                        lineNo = nodeLine;
                        return Fail("in this node: " + error);
                    }
                    current().nodes += nodeText;
                }
                continue;
            }
            if (inAnimation) {
                if (!w.empty() && w[0] == "end") {
                    inAnimation = false;
                    if (!Finish(animationPath, animationText)) return false;
                } else if (!w.empty()) {
                    if (w[0] != "frame" || w.size() != 6)
                        return Fail("expected: frame IMAGE X Y W H, or end");
                    // The picture id may be quoted like the records' texts.
                    std::string image = w[1];
                    if (image.size() >= 2 && image.front() == '"' && image.back() == '"')
                        image = image.substr(1, image.size() - 2);
                    if (image.find_first_of("\"\\") != std::string::npos)
                        return Fail("bad picture id: " + w[1]);
                    animationText += "node\n  0 text \"" + image + "\"\n  1 pair " + w[2] + " " + w[3] +
                                     "\n  2 pair " + w[4] + " " + w[5] + "\nend\n";
                }
                continue;
            }
            if (w.empty()) continue;
            if (w[0] == "scene" && w.size() == 2) {
                if (!FlushAll()) return false;
                sceneId = w[1];
                folders.push_back({"Scenes/" + sceneId, sceneId, "", ""});
            } else if (folders.empty()) {
                return Fail("a scene folder starts with: scene ID");
            } else if (w[0] == "closeup" && w.size() == 2) {
                if (closeUp >= 0) return Fail("close-ups do not nest");
                closeUp = int(folders.size());
                folders.push_back(
                    {"Scenes/" + sceneId + "/closeups/" + w[1], sceneId + "/closeups/" + w[1], "", ""});
            } else if (w[0] == "endcloseup" && w.size() == 1) {
                if (closeUp < 0) return Fail("endcloseup without closeup");
                closeUp = -1;
            } else if (w[0] == "picture" && w.size() >= 5) {
                if (!Picture(w)) return false;
            } else if (w[0] == "cells" && w.size() >= 5) {
                if (!Cells(w)) return false;
            } else if (w[0] == "node" && w.size() == 1) {
                inNode = true;
                nodeLine = lineNo;
                nodeText = lines[i] + "\n";
            } else if (w[0] == "vao" && w.size() >= 8) {
                if (!VertexAnimation(w)) return false;
            } else if (w[0] == "frameanim" && (w.size() == 3 || w.size() == 4)) {
                if (!IsPlainWord(w[1]) || !IsPlainWord(w[2]))
                    return Fail("frame animations and pictures are named with plain words");
                if (w.size() == 3) {
                    current().images += "    <Animation id=\"" + w[1] + "\" imgname=\"" + w[2] +
                                        "\" frames=\"0\" fps=\"1\" looped=\"true\"/>\n";
                } else {
                    // One frame shown for SECONDS: a frame rate of 1 / SECONDS.
                    char *end = nullptr;
                    const double seconds = std::strtod(w[3].c_str(), &end);
                    if (end == w[3].c_str() || *end != '\0' || !(seconds > 0 && seconds < 3600))
                        return Fail("a frame animation plays for a number of seconds above 0");
                    char fps[32];
                    std::snprintf(fps, sizeof fps, "%.6g", 1.0 / seconds);
                    current().images += "    <Animation id=\"" + w[1] + "\" imgname=\"" + w[2] +
                                        "\" frames=\"0\" fps=\"" + fps + "\"/>\n";
                }
            } else if (w[0] == "movie" && w.size() == 3) {
                if (!Movie(w)) return false;
            } else if (w[0] == "animation" && w.size() == 2) {
                inAnimation = true;
                animationPath = "Scenes/" + sceneId + "/Animations/" + w[1] + ".btl";
                animationText.clear();
            } else {
                return Fail("unknown statement: " + w[0]);
            }
        }
        if (inNode || inAnimation) return Fail("missing end");
        if (closeUp >= 0) return Fail("missing endcloseup");
        return FlushAll();
    }

    std::string art;
    std::string error;

private:
    Folder &current() { return folders[closeUp >= 0 ? size_t(closeUp) : sceneFolder]; }

    bool Fail(const std::string &what) {
        error = input + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    }

    // The ink a label is written in on a #rrggbb[aa] ground: of a dark and a light ink, the one that
    // stands out more (by the contrast ratio of relative luminances); other words get the light ink.
    static const char *InkFor(const std::string &colour) {
        if (colour.size() < 7 || colour[0] != '#') return "#f4ecd0";
        auto luminance = [](double r, double g, double b) {
            auto linear = [](double c) {
                return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
        };
        auto channel = [&](size_t at) {
            return std::strtol(colour.substr(at, 2).c_str(), nullptr, 16) / 255.0;
        };
        const double ground = luminance(channel(1), channel(3), channel(5));
        const double dark = luminance(0x20 / 255.0, 0x20 / 255.0, 0x20 / 255.0);
        const double light = luminance(0xf4 / 255.0, 0xec / 255.0, 0xd0 / 255.0);
        return (ground + 0.05) / (dark + 0.05) >= (light + 0.05) / (ground + 0.05) ? "#202020" : "#f4ecd0";
    }

    // Whether a #rrggbbaa colour lets what lies beneath show through.
    static bool Translucent(const std::string &colour) {
        return colour.size() == 9 && colour[0] == '#' &&
               std::strtol(colour.substr(7).c_str(), nullptr, 16) < 255;
    }

    bool Picture(const std::vector<std::string> &w) {
        const int width = std::atoi(w[2].c_str()), height = std::atoi(w[3].c_str());
        if (width <= 0 || height <= 0) return Fail("picture sizes must be positive");
        if (!IsPlainWord(w[1])) return Fail("picture names are plain words");
        std::string label;
        for (size_t i = 5; i < w.size(); ++i)
            label += (i > 5 ? " " : "") + w[i];
        const std::string file = "images/" + w[1] + ".png";
        // The label stands out from its rectangle: dark on light colours, light on dark ones.
        const std::string ink = InkFor(w[4]);
        const int size =
            std::max(10, std::min(28, std::min(width / std::max<int>(1, int(label.size())), height / 3)));
        art += "picture " + current().path + "/" + file + " " + w[2] + " " + w[3] + "\n  rect 0 0 " + w[2] +
               " " + w[3] + " " + w[4] + "\n  frame 0 0 " + w[2] + " " + w[3] + " 2 #f4ecd0c0\n";
        // An overlay (glass, light, shadow) lies over the scene's own pictures: a label of its own would
        // stand over theirs.
        if (!Translucent(w[4]) && !label.empty())
            art += "  text " + std::to_string(width / 2) + " " + std::to_string(height / 2 + size / 3) + " " +
                   std::to_string(size) + " centre DejaVuSans.ttf " + ink + " " + label + "\n";
        art += "end\n";
        current().images += "    <Image id=\"" + w[1] + "\" path=\"" + file + "\"/>\n";
        return true;
    }

    bool Cells(const std::vector<std::string> &w) {
        const int width = std::atoi(w[2].c_str()), height = std::atoi(w[3].c_str());
        if (width <= 0 || height <= 0) return Fail("cell sizes must be positive");
        if (!IsPlainWord(w[1])) return Fail("picture names are plain words");
        const int count = int(w.size()) - 4;
        const std::string file = "images/" + w[1] + ".png";
        const int size = std::max(10, std::min(28, height / 3));
        art += "picture " + current().path + "/" + file + " " + std::to_string(width * count) + " " + w[3] +
               "\n";
        for (int i = 0; i < count; ++i) {
            const std::string &colour = w[size_t(4 + i)];
            if (colour.empty() || colour[0] != '#') return Fail("cells: colours are #rrggbb or #rrggbbaa");
            const std::string x = std::to_string(i * width);
            art += "  rect " + x + " 0 " + w[2] + " " + w[3] + " " + colour + "\n  frame " + x + " 0 " +
                   w[2] + " " + w[3] + " 2 #f4ecd0c0\n  text " + std::to_string(i * width + width / 2) + " " +
                   std::to_string(height / 2 + size / 3) + " " + std::to_string(size) +
                   " centre DejaVuSans.ttf " + InkFor(colour) + " " + std::to_string(i) + "\n";
        }
        art += "end\n";
        current().images += "    <Image id=\"" + w[1] + "\" path=\"" + file + "\" cols=\"" +
                            std::to_string(count) + "\" rows=\"1\"/>\n";
        return true;
    }

    // The picture a placeholder vertex animation is drawn with: a frame at its edges, drawn about the
    // animation's own size (so that the frame is as thin on a large one as on a small one), and its name
    // small in the top left corner; inside, it is clear, so that what the animation stands in for (a
    // wheel that turns, a door that opens) never hides the pieces and objects beneath it. Its sides are
    // powers of two: the animation's texture coordinates span the whole texture.
    static std::string VertexAnimationTexture(const std::string &path, int width, int height,
                                              const std::string &name) {
        const auto side = [](int pixels) {
            int power = 16;
            while (power < pixels && power < 512)
                power *= 2;
            return power;
        };
        const int w = side(width), h = side(height);
        const std::string size = std::to_string(w) + " " + std::to_string(h);
        std::string picture = "picture " + path + " " + size + "\n  frame 0 0 " + size + " 3 #f4ecd0d0\n";
        if (w > 12 && h > 12)
            picture +=
                "  frame 3 3 " + std::to_string(w - 6) + " " + std::to_string(h - 6) + " 1 #202020a0\n";
        if (w >= 48 && h >= 24) picture += "  text 7 15 10 left DejaVuSans.ttf #f4ecd0 " + name + "\n";
        return picture + "end\n";
    }

    bool VertexAnimation(const std::vector<std::string> &w) {
        if (closeUp >= 0) return Fail("vertex animations belong to the scene, not to a close-up");
        if (!IsPlainWord(w[1])) return Fail("animation names are plain words");
        const int frames = std::atoi(w[2].c_str()), fps = std::atoi(w[3].c_str());
        const float hw = float(std::atof(w[6].c_str())) / 2, hh = float(std::atof(w[7].c_str())) / 2;
        if (frames <= 0 || fps <= 0 || !(hw > 0) || !(hh > 0))
            return Fail("vao: FRAMES, FPS, W and H must be positive");
        // Marker tracks: a small triangle whose depth is the marker id on the frames that show it, and a
        // depth below every id (distinct per track, so that tracks stay apart) before.
        std::vector<std::pair<int, int>> markers;
        for (size_t i = 8; i < w.size(); ++i) {
            int id = 0, at = 0;
            char rest = 0;
            if (std::sscanf(w[i].c_str(), "%d@%d%c", &id, &at, &rest) != 2 || id < -999 || id > -100 ||
                at < 0 || at >= frames)
                return Fail("vao: a marker is ID@FRAME with ID -999 to -100 and FRAME within the animation");
            markers.emplace_back(id, at);
        }
        const std::string folder = "Scenes/" + sceneId + "/VAO/";
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<animation version=\"1.1\" frames_count=\"" + w[2] +
            "\" fps=\"" + w[3] + "\" numFaces=\"" + std::to_string(2 + markers.size()) +
            "\" texture_name=\"" + w[1] + ".png\">\n  <texture_coords>\n";
        const float u[6] = {0, 0, 1, 0, 1, 1}, v[6] = {0, 1, 1, 0, 1, 0};
        const float cx[6] = {-1, -1, 1, -1, 1, 1}, cy[6] = {1, -1, -1, 1, -1, 1};
        for (int i = 0; i < 6; ++i)
            xml += "    <coord u=\"" + std::to_string(u[i]) + "\" v=\"" + std::to_string(v[i]) + "\"/>\n";
        for (size_t m = 0; m < markers.size() * 3; ++m)
            xml += "    <coord u=\"0\" v=\"0\"/>\n";
        xml += "  </texture_coords>\n  <world_center_object xCenter=\"" + w[4] + "\" yCenter=\"" + w[5] +
               "\" sizeX=\"" + w[6] + "\" sizeY=\"" + w[7] + "\"/>\n";
        for (int f = 0; f < frames; ++f) {
            const float nudge = f % 2 ? 4.0f : 0.0f;
            xml += "  <frame alpha=\"1.0\">\n";
            for (int i = 0; i < 6; ++i)
                xml += "    <vertex x=\"" + std::to_string(cx[i] * hw + nudge) + "\" y=\"" +
                       std::to_string(cy[i] * hh) + "\" z=\"0\"/>\n";
            for (size_t m = 0; m < markers.size(); ++m) {
                const int z = f >= markers[m].second ? markers[m].first : -2000 - int(m);
                for (int i = 0; i < 3; ++i)
                    xml += "    <vertex x=\"" + std::to_string(i == 1 ? 2 : 0) + "\" y=\"" +
                           std::to_string(i == 2 ? 2 : 0) + "\" z=\"" + std::to_string(z) + "\"/>\n";
            }
            xml += "  </frame>\n";
        }
        xml += "</animation>\n";
        const std::string base = res + "/" + folder + w[1];
        if (!WriteText(base + ".xml", xml)) return Fail("can't write " + folder + w[1] + ".xml");
        Mire::CompileVertexAnimation(std::wstring(base.begin(), base.end()));
        if (!Host::FileExists(base + ".vao")) return Fail("can't compile " + folder + w[1] + ".xml");
        art += VertexAnimationTexture(folder + "textures/" + w[1] + ".png", int(2 * hw), int(2 * hh), w[1]);
        return true;
    }

    bool Movie(const std::vector<std::string> &w) {
        if (!IsPlainWord(w[1])) return Fail("movie names are plain words");
        char *end = nullptr;
        const double seconds = std::strtod(w[2].c_str(), &end);
        if (end == w[2].c_str() || *end != '\0' || !(seconds > 0) || seconds > 600)
            return Fail("movie: SECONDS must be a number above 0 and at most 600");
        const long frames = std::max(1L, std::lround(seconds * kMovieFps));
        art += "ogv Scenes/" + sceneId + "/video/" + w[1] + ".ogv 32 32 " + std::to_string(frames) + " " +
               std::to_string(kMovieFps) + " 440 0.1\n";
        return true;
    }

    static constexpr int kMovieFps = 4;

    bool Finish(const std::string &path, const std::string &text) {
        std::vector<uint8_t> out;
        std::string error;
        if (!CompileNamed(text, out, error)) return Fail(path + ": " + error);
        if (!Host::WriteWholeFileAtomic(res + "/" + path, out.data(), out.size()))
            return Fail("can't write " + path);
        return true;
    }

    // Writes the folders of the scene read so far.
    bool FlushAll() {
        for (size_t i = sceneFolder; i < folders.size(); ++i) {
            const Folder &folder = folders[i];
            if (!Finish(folder.path + "/scene_base.btl", folder.nodes)) return false;
            const std::string manifest = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ResourceManifest>\n"
                                         "  <Resources id=\"" +
                                         folder.group + "\">\n" +
                                         // Defaults carry over from the manifests read before.
                                         "    <SetDefaults idprefix=\"\"/>\n" + folder.images +
                                         "  </Resources>\n</ResourceManifest>\n";
            if (!WriteText(res + "/" + folder.path + "/resources.xml", manifest))
                return Fail("can't write " + folder.path + "/resources.xml");
        }
        sceneFolder = folders.size();
        return true;
    }

    std::string input, res, sceneId;
    std::vector<Folder> folders;
    size_t sceneFolder = 0; // the first folder of the scene being read
    int closeUp = -1;
    int lineNo = 0;
    int nodeLine = 0;
    std::string nodeText;
    bool inNode = false, inAnimation = false;
    std::string animationPath, animationText;
};

} // namespace

bool WriteSceneFolders(const std::string &inputName, const std::string &source, const std::string &resDir,
                       std::string &art, std::string &error) {
    FolderWriter writer(inputName, resDir);
    const bool written = writer.Run(source);
    art += writer.art;
    error = writer.error;
    return written;
}

} // namespace MireTools
