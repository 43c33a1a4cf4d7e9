/*
 * Turns a JSON text into settings and later hands the help part of them to the scene. Load reads
 * the file under a size bound and passes its bytes to Parse, which starts from the defaults and
 * lets the two readers replace a member only where the text holds one of the right kind. Trouble
 * with the text reaches the caller as defaults and a log line, not as an error. ApplyTo is a
 * separate step and does nothing when the scene has no Info.
 */
#include "app/AppSettings.h"

#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "ui/Info.h"

namespace {

using engine::Json;

// A text member, or the default with a warning when it is there but not a text.
void ReadText(const Json& root, const char* key, std::string& value, const std::string& where) {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (it->is_string())
        value = it->get<std::string>();
    else
        engine::Log::Warning("Settings " + where + ": \"" + key + "\" must be a text; the default is used");
}

// All or nothing: one bad entry refuses the whole list, so links keeps its defaults rather than
// half of a new list. An empty list is valid and leaves no links.
void ReadLinks(const Json& root, std::vector<HelpLink>& links, const std::string& where) {
    auto it = root.find("helpLinks");
    if (it == root.end()) return;
    auto wrong = [&where] {
        engine::Log::Warning(
            "Settings " + where +
            ": \"helpLinks\" must be a list of {\"title\": ..., \"url\": ...}; the default is used");
    };
    if (!it->is_array()) return wrong();
    std::vector<HelpLink> read;
    for (const Json& entry : *it) {
        auto title = entry.is_object() ? entry.find("title") : entry.end();
        auto url = entry.is_object() ? entry.find("url") : entry.end();
        // The object test comes first because for other kinds title and url are mere placeholders.
        // The url is required; a missing title becomes an empty one.
        if (!entry.is_object() || url == entry.end() || !url->is_string() ||
            (title != entry.end() && !title->is_string()))
            return wrong();
        read.push_back(
            {title != entry.end() ? title->get<std::string>() : std::string(), url->get<std::string>()});
    }
    links = std::move(read);
}

}  // namespace

AppSettings AppSettings::Load(const std::string& folder) {
    // FILE_NAME brings its own slash, so folder is given without one at its end.
    const std::string path = folder + FILE_NAME;
    engine::BoundedRead read = engine::ReadFileAtMost(path, MAX_FILE_BYTES);
    if (read.status == engine::ReadStatus::TooLarge) {
        engine::Log::Warning("Settings " + path + " is larger than any settings file (more than " +
                             std::to_string(MAX_FILE_BYTES) +
                             " bytes): it is damaged; the defaults are used");
        return {};
    }
    if (read.status != engine::ReadStatus::Ok) {
        engine::Log::Info("Settings: there is no " + path + "; the defaults are used");
        return {};
    }
    return Parse(read.bytes, path);
}

AppSettings AppSettings::Parse(const std::string& text, const std::string& where) {
    AppSettings settings;
    // The last argument turns exceptions off: a syntax error comes back as a discarded value,
    // caught below along with valid JSON that is not an object, such as a bare list.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Warning("Settings " + where + " is not a JSON object; the defaults are used");
        return settings;
    }
    ReadText(root, "databaseUrl", settings.databaseUrl, where);
    ReadText(root, "storageRoot", settings.storageRoot, where);
    ReadText(root, "dateEndpoint", settings.dateEndpoint, where);
    ReadText(root, "probePage", settings.probePage, where);
    ReadText(root, "caFile", settings.caFile, where);
    ReadText(root, "supportMail", settings.supportMail, where);
    ReadLinks(root, settings.helpLinks, where);
    return settings;
}

void AppSettings::ApplyTo(engine::Scene& scene) const {
    Info* info = scene.Root()->GetComponentInChildren<Info>(true);
    if (!info) return;
    info->supportMail = supportMail;
    // Two parallel lists: the title and the url of a link share an index.
    std::vector<std::string> titles, urls;
    for (const HelpLink& link : helpLinks) {
        titles.push_back(link.title);
        urls.push_back(link.url);
    }
    info->SetLinks(std::move(titles), std::move(urls));
}
