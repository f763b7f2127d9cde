// docs/api-reference.md against the type library of the built TarvexAuto.dll: every method of
// ITarvex with its parameter names, in order, and the direction of each parameter.
#include "ServerModule.h"
#include "TarvexAuto.h"

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using Microsoft::WRL::ComPtr;

namespace {

struct Parameter {
    // Empty when the type library gives no name for the parameter.
    std::string name;
    std::string direction;  // "in", "out" or "out, retval"
    bool operator==(const Parameter&) const = default;
};

struct Method {
    std::string name;
    std::vector<Parameter> parameters;
};

using Methods = std::vector<Method>;

// Takes over the BSTR and frees it, so the caller must not use it again. Null gives an empty
// string.
std::string Narrow(BSTR text) {
    const std::wstring wide = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return std::string(wide.begin(), wide.end());  // the names are ASCII
}

std::string DirectionOf(USHORT flags) {
    // Tested first because a return value also carries the out flag. A parameter marked both in
    // and out reads as "out", one with no flag as "in".
    if (flags & PARAMFLAG_FRETVAL)
        return "out, retval";
    return flags & PARAMFLAG_FOUT ? "out" : "in";
}

// The methods of ITarvex's vtable side, in slot order.
Methods MethodsOfTypeLibrary(ITypeLib* library) {
    ComPtr<ITypeInfo> dispatchSide, info;
    HREFTYPE vtableSide = 0;
    EXPECT_EQ(library->GetTypeInfoOfGuid(IID_ITarvex, &dispatchSide), S_OK);
    // For a dual interface the lookup by GUID gives the dispatch view, where the return value is
    // no longer a parameter. Index -1 asks for the paired vtable view, which still lists ulErrCode
    // as "out, retval".
    EXPECT_EQ(dispatchSide->GetRefTypeOfImplType(-1, &vtableSide), S_OK);
    EXPECT_EQ(dispatchSide->GetRefTypeInfo(vtableSide, &info), S_OK);
    TYPEATTR* attributes = nullptr;
    EXPECT_EQ(info->GetTypeAttr(&attributes), S_OK);
    // Copied out because the attributes are no longer valid after ReleaseTypeAttr.
    const WORD count = attributes->cFuncs;
    info->ReleaseTypeAttr(attributes);

    Methods methods;
    for (WORD i = 0; i < count; ++i) {
        FUNCDESC* function = nullptr;
        EXPECT_EQ(info->GetFuncDesc(i, &function), S_OK);
        // GetNames puts the method's own name first and the parameters after it, hence one element
        // more than there are parameters.
        std::vector<BSTR> names(function->cParams + 1);
        UINT named = 0;
        EXPECT_EQ(info->GetNames(function->memid, names.data(), names.size(), &named), S_OK);
        Method method{Narrow(names[0]), {}};
        for (SHORT p = 0; p < function->cParams; ++p) {
            // Fewer names than parameters may come back: with named at 3, parameters 0 and 1 have
            // names and parameter 2 gets an empty one. Narrow frees each BSTR as it is read.
            const std::string name = p + 1 < static_cast<SHORT>(named) ? Narrow(names[p + 1]) : "";
            method.parameters.push_back({name, DirectionOf(function->lprgelemdescParam[p].paramdesc.wParamFlags)});
        }
        methods.push_back(method);
        info->ReleaseFuncDesc(function);
    }
    return methods;
}

// The methods the reference declares: a heading "### Name(a, b, ...)" each, followed by a
// table with one row "| `a` | direction | type |" per parameter.
Methods MethodsOfReference(const std::string& text) {
    // The trailing \s* also accepts the carriage return of a Windows line ending, which remains
    // because the file is read in binary mode.
    static const std::regex heading(R"(^### (\w+)\(([\w, ]*)\)\s*$)");
    // The name must stand in backquotes, so a table's title and separator rows do not match. The
    // type column is accepted but not compared.
    static const std::regex row(R"(^\| `(\w+)` \| ([a-z, ]+) \| .*\|\s*$)");
    Methods methods;
    std::istringstream lines(text);
    std::string line;
    std::smatch match;
    std::vector<std::string> declared;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, match, heading)) {
            methods.push_back({match[1], {}});
            declared.clear();
            std::istringstream names(match[2].str());
            // Skipping white space before each name makes "ulBusIdx, ulNoNets" yield both names
            // without a leading space; an empty list yields none.
            for (std::string name; std::getline(names >> std::ws, name, ',');)
                declared.push_back(name);
            // The placeholder equals no real direction, so a parameter whose row is absent differs
            // from the type library and is reported.
            for (const std::string& name : declared)
                methods.back().parameters.push_back({name, "(no row)"});
        } else if (line.starts_with("#")) {
            // Another heading ends the method's section. With declared empty, rows of later tables
            // no longer change the last method.
            declared.clear();
        } else if (!methods.empty() && std::regex_match(line, match, row)) {
            // A row for a name the heading does not declare changes nothing; if a name has two
            // rows, the later one wins.
            for (Parameter& parameter : methods.back().parameters)
                if (parameter.name == match[1] && !declared.empty())
                    parameter.direction = match[2];
        }
    }
    return methods;
}

// Gives for instance "(ulBusIdx [in], ulNoNets [out])", or "()" without parameters. The expected
// texts of the second test contain this form.
std::string Describe(const std::vector<Parameter>& parameters) {
    std::string text;
    for (const Parameter& parameter : parameters)
        text += (text.empty() ? "" : ", ") + parameter.name + " [" + parameter.direction + "]";
    return "(" + text + ")";
}

// Every difference, one line each; empty when the reference matches.
std::vector<std::string> Differences(const Methods& library, const Methods& reference) {
    std::vector<std::string> found;
    // Points into reference, which outlives the map. emplace keeps the first of two methods with
    // the same name, so that one is compared and the second is reported.
    std::map<std::string, const Method*> documented;
    for (const Method& method : reference) {
        if (!documented.emplace(method.name, &method).second)
            found.push_back("the reference declares " + method.name + " twice");
    }
    std::map<std::string, bool> inLibrary;
    for (size_t i = 0; i < library.size(); ++i) {
        const Method& method = library[i];
        inLibrary[method.name] = true;
        const auto entry = documented.find(method.name);
        if (entry == documented.end()) {
            found.push_back("missing in the reference: " + method.name + Describe(method.parameters));
            // An absent method has no position to check, so it gets one line only.
            continue;
        }
        if (entry->second->parameters != method.parameters)
            found.push_back(method.name + ": the type library has " + Describe(method.parameters) + ", the reference " +
                            Describe(entry->second->parameters));
        // Positions are compared by index, so one gap affects those behind it: with A, B, C in the
        // library and A, C in the reference, B is missing and C is listed elsewhere.
        if (i >= reference.size() || reference[i].name != method.name)
            found.push_back(method.name + " is method " + std::to_string(i + 1) +
                            " of the interface; the reference lists it elsewhere");
    }
    // A second pass in the opposite direction finds what the reference has beyond the library;
    // these lines come last.
    for (const Method& method : reference) {
        if (!inLibrary.count(method.name))
            found.push_back("not in the type library: " + method.name + Describe(method.parameters));
    }
    return found;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// The reference's path from the environment, as Wine sees a Unix path.
std::string ReferenceText() {
    const char* path = std::getenv("TARVEX_API_REFERENCE");
    if (path == nullptr)
        return "";
    // Wine by default maps drive Z: to the Unix root, so "/src/a.md" becomes "Z:/src/a.md". Other
    // paths are used unchanged.
    std::string windowsPath = std::string(path[0] == '/' ? "Z:" : "") + path;
    std::ifstream file(windowsPath, std::ios::binary);
    std::ostringstream text;
    // A file that could not be opened adds nothing, so the result is empty just as for an unset
    // variable, and the test reports both with one message.
    text << file.rdbuf();
    return text.str();
}

Methods MethodsOfBuiltServer() {
    ServerModule server;
    ComPtr<ITypeLib> library;
    // REGKIND_NONE reads the library without registering it, leaving the registry alone. The
    // methods are copied into plain strings, so they remain usable after library and server are
    // gone.
    EXPECT_EQ(LoadTypeLibEx(server.path().c_str(), REGKIND_NONE, &library), S_OK);
    return library ? MethodsOfTypeLibrary(library.Get()) : Methods{};
}

TEST(ApiReference, DeclaresEveryMethodOfTheTypeLibraryWithItsParameters) {
    Apartment apartment;
    const std::string reference = ReferenceText();
    // Stops here because an empty reference would otherwise be reported as 30 missing methods.
    ASSERT_FALSE(reference.empty()) << "TARVEX_API_REFERENCE names no readable docs/api-reference.md";
    const Methods library = MethodsOfBuiltServer();
    ASSERT_EQ(library.size(), 30u);
    const std::vector<std::string> differences = Differences(library, MethodsOfReference(reference));
    EXPECT_TRUE(differences.empty()) << "docs/api-reference.md is out of step with TarvexAuto's type library; "
                                        "mend its headings \"### Method(parameters)\" and their tables:"
                                     << Joined(differences);
}

// The check itself, on small references against the first two methods of the real library.
TEST(ApiReference, TheCheckNamesWhatIsWrong) {
    Apartment apartment;
    Methods library = MethodsOfBuiltServer();
    ASSERT_GE(library.size(), 2u);
    // Two methods are enough for each kind of difference and keep the sample references short.
    library.resize(2);
    const std::string find =
        "### FindBusSystems(ulNoBusses, ulErrCode)\n| `ulNoBusses` | out | `ULONG*` |\n"
        "| `ulErrCode` | out, retval | `eErrors*` |\n";
    const std::string nets =
        "### GetNoNets(ulBusIdx, ulNoNets, ulErrCode)\n| `ulBusIdx` | in | `ULONG` |\n"
        "| `ulNoNets` | out | `ULONG*` |\n| `ulErrCode` | out, retval | `eErrors*` |\n";
    // The expected lines are compared whole and in order, so a change to the wording or order in
    // Differences or Describe must be repeated here. Each case alters the matching reference in
    // one respect, so no other lines may appear.
    const struct {
        const char* what;
        std::string reference;
        std::vector<std::string> differences;
    } cases[] = {
        {"in step", find + nets, {}},
        {"a method missing",
         find,
         {"missing in the reference: GetNoNets(ulBusIdx [in], ulNoNets [out], ulErrCode [out, retval])"}},
        {"an extra method",
         find + nets + "### Reset(ulBusIdx)\n| `ulBusIdx` | in | `ULONG` |\n",
         {"not in the type library: Reset(ulBusIdx [in])"}},
        {"a parameter renamed",
         find + std::regex_replace(nets, std::regex("ulNoNets"), "ulNets"),
         {"GetNoNets: the type library has (ulBusIdx [in], ulNoNets [out], ulErrCode [out, retval]), the reference "
          "(ulBusIdx [in], ulNets [out], ulErrCode [out, retval])"}},
        {"a wrong direction",
         find + std::regex_replace(nets, std::regex("ulNoNets` \\| out"), "ulNoNets` | in"),
         {"GetNoNets: the type library has (ulBusIdx [in], ulNoNets [out], ulErrCode [out, retval]), the reference "
          "(ulBusIdx [in], ulNoNets [in], ulErrCode [out, retval])"}},
        {"a row missing",
         find + std::regex_replace(nets, std::regex("\\| `ulBusIdx` \\| in \\| `ULONG` \\|\n"), ""),
         {"GetNoNets: the type library has (ulBusIdx [in], ulNoNets [out], ulErrCode [out, retval]), the reference "
          "(ulBusIdx [(no row)], ulNoNets [out], ulErrCode [out, retval])"}},
        {"out of order",
         nets + find,
         {"FindBusSystems is method 1 of the interface; the reference lists it elsewhere",
          "GetNoNets is method 2 of the interface; the reference lists it elsewhere"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Differences(library, MethodsOfReference(c.reference)), c.differences);
    }
}

}  // namespace
