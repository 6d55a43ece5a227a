// Typed property stores and their files: Mire::MireProperties keeps Booleans, Integers, Doubles,
// Strings and string vectors under wide keys; the parser and writer move a store to and from a
// property file, XML ("Properties") for the extension "xml", else the compact binary "skbp" form.
// The application owns its settings store; parsers and writers are short-lived, main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Mire {

class XMLParser;

class MireProperties {
public:
    using StringVector = std::vector<std::wstring>;

    MireProperties() = default;
    virtual ~MireProperties();

    // The one-argument getters log a warning when the key is absent and return the type's zero.
    virtual bool GetBoolean(const std::wstring &key, bool defaultValue) const;
    virtual bool GetBoolean(const std::wstring &key) const;
    virtual int GetInteger(const std::wstring &key, int defaultValue) const;
    virtual int GetInteger(const std::wstring &key) const;
    virtual double GetDouble(const std::wstring &key, double defaultValue) const;
    virtual double GetDouble(const std::wstring &key) const;
    virtual std::wstring GetString(const std::wstring &key, const std::wstring &defaultValue) const;
    virtual std::wstring GetString(const std::wstring &key) const;
    virtual StringVector GetStringVector(const std::wstring &key) const;

    virtual void SetBoolean(const std::wstring &key, bool value);
    virtual void SetInteger(const std::wstring &key, int value);
    virtual void SetDouble(const std::wstring &key, double value);
    virtual void SetString(const std::wstring &key, const std::wstring &value);
    virtual void SetStringVector(const std::wstring &key, const StringVector &value);

    virtual bool HasString(const std::wstring &key) const;
    virtual bool HasInteger(const std::wstring &key) const;
    virtual bool HasBoolean(const std::wstring &key) const;
    virtual bool HasDouble(const std::wstring &key) const;
    virtual bool HasStringVector(const std::wstring &key) const;

    virtual void Clear();

    // The maps themselves, in key order, for the writer and for comparisons.
    const std::map<std::wstring, bool> &Booleans() const { return booleans; }
    const std::map<std::wstring, int> &Integers() const { return integers; }
    const std::map<std::wstring, double> &Doubles() const { return doubles; }
    const std::map<std::wstring, std::wstring> &Strings() const { return strings; }
    const std::map<std::wstring, StringVector> &StringVectors() const { return stringVectors; }

private:
    std::map<std::wstring, bool> booleans;
    std::map<std::wstring, int> integers;
    std::map<std::wstring, double> doubles;
    std::map<std::wstring, std::wstring> strings;
    std::map<std::wstring, StringVector> stringVectors;
};

// Fills a store from property files. Later values replace earlier ones of the same type and key,
// so a second file read into the same store overrides the first. One parser serves one file: its
// failed flag is never cleared. Without a target, files are read and checked but stored nowhere.
class MirePropertiesParser {
public:
    explicit MirePropertiesParser(MireProperties *target = nullptr);
    virtual ~MirePropertiesParser();
    virtual MireProperties *GetProperties() const { return properties; }
    virtual void SetProperties(MireProperties *target) { properties = target; }

    // True when the whole file was read without error; entries read before an error stay.
    bool ParsePropertiesFile(const std::wstring &path);
    bool ParsePropertiesFileBinary(const std::wstring &path);
    // Parses bytes already in memory in the binary form; the path only names them in messages.
    bool ParsePropertiesBytes(const std::vector<unsigned char> &bytes, const std::wstring &path);

    bool HasFailed() const { return hasFailed; }
    // The first error, with " on Line N" and " in File '...' " where known.
    std::wstring GetErrorText() const { return errorText; }
    // Records (and logs) the first failure only; returns false.
    bool Fail(const std::wstring &text);

private:
    bool ParseTopLevel();
    bool ParseEntries();
    bool ReadElementText(std::wstring &text);
    // Reads past the rest of an element whose start was read.
    bool SkipElement();
    bool ReadStringArray(MireProperties::StringVector &strings);

    MireProperties *properties = nullptr;
    XMLParser *parser = nullptr; // exists during one XML parse
    std::wstring errorText;
    bool hasFailed = false;
};

// Saves a store as a property file; the file is replaced whole, so a failed write leaves the old
// one. Failures, a failed file write included, are logged.
class MirePropertiesWriter {
public:
    explicit MirePropertiesWriter(const MireProperties *source = nullptr);
    virtual ~MirePropertiesWriter();
    virtual const MireProperties *GetProperties() const { return properties; }
    virtual void SetProperties(const MireProperties *source) { properties = source; }
    virtual bool WritePropertiesFile(const std::wstring &path);
    virtual bool WritePropertiesFileBinary(const std::wstring &path);
    virtual std::wstring GetErrorText() const { return errorText; }
    virtual bool HasFailed() const { return hasFailed; }
    virtual bool Fail(const std::wstring &text);

    // The binary form of the source store, as WritePropertiesFileBinary saves it.
    static std::vector<unsigned char> EncodeBinary(const MireProperties &properties);

private:
    const MireProperties *properties = nullptr;
    std::wstring errorText;
    bool hasFailed = false;
};

} // namespace Mire
