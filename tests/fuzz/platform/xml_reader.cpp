// Fuzz target for the XML reader: opens the input as a file and reads every element, exercising
// the attribute accessors and checking that entity escaping inverts on whatever was read.
#include "platform/MireString.h"
#include "platform/MireXmlParser.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("mire-xml-fuzz-" + std::to_string(getpid()) + ".xml"))
            .string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), std::streamsize(size));
    }
    Mire::XMLParser parser;
    if (parser.OpenFile(path)) {
        Mire::XMLElement element;
        while (parser.NextElement(&element)) {
            for (const auto &[name, value] : element.attributes) {
                Mire::XMLElement::GetAttributeInt(&element, name, 0);
                Mire::XMLElement::GetAttributeFloat(&element, name, 0);
                if (Mire::XmlUnescape(Mire::XmlEscape(value)) != value) __builtin_trap();
            }
            if (Mire::XmlUnescape(Mire::XmlEscape(element.value)) != element.value) __builtin_trap();
        }
        if (parser.HasFailed() && parser.GetErrorText().empty()) __builtin_trap();
    }
    std::filesystem::remove(path);
    return 0;
}
