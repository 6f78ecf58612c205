/*
 * Checks a JSON configuration against tables of known keys and fills protobuf messages from it.
 * load() hands each top-level value to the part of that name, which goes through readObject() or
 * readList(); these look up keys in a Field table and call the matching reader, nesting down to
 * the video sources. A reader that fails writes an error with the path of the bad value and
 * returns false, which its callers pass straight up. Each part is built in a local message and
 * copied to the target only once all of it was read.
 */
#include "DecoderConfigLoader.h"

#include <QJsonArray>
#include <QJsonValue>

#include <functional>
#include <limits>

namespace pb = com::qz::protobuf;

namespace {

// The largest list the emulator takes from a file: a decoder has at most 64
// channels, and a few hundred sources are plenty for a test.
constexpr int MaxListSize = 1024;

// One row of a message's key table: the JSON key and the function that checks its value and stores
// it in the message. On false the function has already filled in the error.
template<typename Message>
struct Field
{
    const char* key;
    // where is the key's path ("decoders[0].windowstyle"), for the error.
    std::function<bool(Message&, const QJsonValue&, const QString& where, QString*)> read;
};

bool readText(const QJsonValue& value, std::string* out, const QString& where, QString* error)
{
    if (!value.isString()) {
        *error = QStringLiteral("%1: must be a text").arg(where);
        return false;
    }
    *out = value.toString().toStdString();
    return true;
}

// Accepts only JSON numbers that fit a qint32 exactly. 2.5 is refused because its integer part, 2,
// differs from it; 3000000000 is whole but above the maximum 2147483647. On failure *out is left
// alone.
bool readInt(const QJsonValue& value, qint32* out, const QString& where, QString* error)
{
    const double number = value.toDouble();
    if (!value.isDouble() || number != double(qint64(number)) || number < std::numeric_limits<qint32>::min()
        || number > std::numeric_limits<qint32>::max()) {
        *error = QStringLiteral("%1: must be a whole number of 32 bits").arg(where);
        return false;
    }
    *out = qint32(number);
    return true;
}

// Makes the table row for a string key. The value is read into a local first, so the setter runs
// only for a value that passed the check. Message cannot be deduced from the arguments and has to
// be named, as in text<S>(...).
template<typename Message, typename Setter>
Field<Message> text(const char* key, Setter setter)
{
    return {key, [setter](Message& m, const QJsonValue& v, const QString& w, QString* e) {
                std::string s;
                if (!readText(v, &s, w, e))
                    return false;
                (m.*setter)(s);
                return true;
            }};
}

// The counterpart of text() for integer keys, with the 32-bit check of readInt().
template<typename Message, typename Setter>
Field<Message> number(const char* key, Setter setter)
{
    return {key, [setter](Message& m, const QJsonValue& v, const QString& w, QString* e) {
                qint32 n = 0;
                if (!readInt(v, &n, w, e))
                    return false;
                (m.*setter)(n);
                return true;
            }};
}

// Reads every key of the object through the message's field table.
template<typename Message>
bool readObject(const QJsonValue& value, const QList<Field<Message>>& fields, Message* out, const QString& where,
                QString* error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("%1: must be an object").arg(where);
        return false;
    }
    // Only keys present in the file are visited, so a field whose key is absent keeps what *out
    // held before. No key is mandatory.
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Field<Message>* field = nullptr;
        for (const Field<Message>& candidate : fields) {
            if (it.key() == QLatin1String(candidate.key))
                field = &candidate;
        }
        // The two-argument arg() fills both places in one pass, so a key that itself contains %1
        // is reported as it was written.
        if (!field) {
            *error = QStringLiteral("%1: unknown key \"%2\"").arg(where, it.key());
            return false;
        }
        // The path grows by one step per level: "decoders[0]" and the key "channel" give
        // "decoders[0].channel", to which readList() adds the index, as in
        // "decoders[0].channel[2]". On failure, fields read earlier stay set in *out, which is why
        // callers pass a local message.
        if (!field->read(*out, it.value(), QStringLiteral("%1.%2").arg(where, it.key()), error))
            return false;
    }
    return true;
}

// Reads an array of objects. The adder appends an empty message to the parent and returns a
// pointer to it, which keeps this function independent of the parent's type. An empty array is
// valid and adds nothing.
template<typename Item, typename Adder>
bool readList(const QJsonValue& value, const QList<Field<Item>>& fields, Adder add, const QString& where,
              QString* error)
{
    if (!value.isArray()) {
        *error = QStringLiteral("%1: must be a list").arg(where);
        return false;
    }
    const QJsonArray list = value.toArray();
    // The size is tested before any entry is read: 1024 entries pass, 1025 are refused.
    if (list.size() > MaxListSize) {
        *error = QStringLiteral("%1: more than %2 entries").arg(where).arg(MaxListSize);
        return false;
    }
    for (int i = 0; i < list.size(); ++i) {
        // A fresh item for each entry keeps values of the previous one from leaking in, and an
        // entry that fails is not appended.
        Item item;
        if (!readObject(list.at(i), fields, &item, QStringLiteral("%1[%2]").arg(where).arg(i), error))
            return false;
        *add() = item;
    }
    return true;
}

// Takes the device type either as an enumerator's name or as a number. A string goes through the
// name lookup alone, so "1" in quotes is refused even though the bare number 1 is accepted.
bool readDeviceType(pb::VideoSource& source, const QJsonValue& value, const QString& where, QString* error)
{
    if (value.isString()) {
        // Only an initial value: a successful parse overwrites it, and a failed one returns before
        // it is used.
        pb::DeviceType type = pb::ONVIF;
        if (!pb::DeviceType_Parse(value.toString().toStdString(), &type)) {
            *error = QStringLiteral("%1: \"%2\" is no device type").arg(where, value.toString());
            return false;
        }
        source.set_devicetype(type);
        return true;
    }
    qint32 n = 0;
    if (!readInt(value, &n, where, error))
        return false;
    // Numbers beyond the list are kept as they are, as the wire keeps them.
    source.set_devicetype(pb::DeviceType(n));
    return true;
}

// The key table of a video source, shared by source groups, channels and the ONVIF list, so a key
// added here is accepted in all three. The casts select the setter overload that takes a
// std::string, since the name of an overloaded setter alone would be ambiguous.
const QList<Field<pb::VideoSource>>& sourceFields()
{
    using S = pb::VideoSource;
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<Field<S>> fields = {
        text<S>("name", static_cast<void (S::*)(const std::string&)>(&S::set_name)),
        {"devicetype", readDeviceType},
        text<S>("addr", static_cast<void (S::*)(const std::string&)>(&S::set_addr)),
        text<S>("username", static_cast<void (S::*)(const std::string&)>(&S::set_username)),
        text<S>("password", static_cast<void (S::*)(const std::string&)>(&S::set_password)),
        number<S>("mediaport", &S::set_mediaport),
        number<S>("onvifport", &S::set_onvifport),
        number<S>("param8", &S::set_param8),
        number<S>("transfermode", &S::set_transfermode),
        text<S>("mainstreamuri", static_cast<void (S::*)(const std::string&)>(&S::set_mainstreamuri)),
        text<S>("substreamuri", static_cast<void (S::*)(const std::string&)>(&S::set_substreamuri)),
        number<S>("param12", &S::set_param12),
        number<S>("param13", &S::set_param13),
    };
    return fields;
}

// The row for a group's source list. The inner lambda holds the group by reference, which is
// enough because readList() uses it only during this call.
Field<pb::VideoSourceGroup> groupSources()
{
    return {"videosource", [](pb::VideoSourceGroup& g, const QJsonValue& v, const QString& w, QString* e) {
                return readList<pb::VideoSource>(v, sourceFields(), [&g] { return g.add_videosource(); }, w, e);
            }};
}

const QList<Field<pb::VideoSourceGroup>>& groupFields()
{
    using G = pb::VideoSourceGroup;
    static const QList<Field<G>> fields = {
        text<G>("groupname", static_cast<void (G::*)(const std::string&)>(&G::set_groupname)),
        groupSources(),
    };
    return fields;
}

const QList<Field<pb::Channel>>& channelFields()
{
    using C = pb::Channel;
    static const QList<Field<C>> fields = {
        number<C>("channelid", &C::set_channelid),
        {"videosource", [](C& c, const QJsonValue& v, const QString& w, QString* e) {
             return readList<pb::VideoSource>(v, sourceFields(), [&c] { return c.add_videosource(); }, w, e);
         }},
    };
    return fields;
}

const QList<Field<pb::Decoder>>& decoderFields()
{
    using D = pb::Decoder;
    static const QList<Field<D>> fields = {
        number<D>("decoderid", &D::set_decoderid),
        number<D>("windowstyle", &D::set_windowstyle),
        {"channel", [](D& d, const QJsonValue& v, const QString& w, QString* e) {
             return readList<pb::Channel>(v, channelFields(), [&d] { return d.add_channel(); }, w, e);
         }},
    };
    return fields;
}

const QList<Field<pb::NetworkConfig>>& networkFields()
{
    using N = pb::NetworkConfig;
    static const QList<Field<N>> fields = {
        text<N>("hostaddr", static_cast<void (N::*)(const std::string&)>(&N::set_hostaddr)),
        text<N>("submask", static_cast<void (N::*)(const std::string&)>(&N::set_submask)),
        text<N>("gateway", static_cast<void (N::*)(const std::string&)>(&N::set_gateway)),
        text<N>("mac", static_cast<void (N::*)(const std::string&)>(&N::set_mac)),
        number<N>("port", &N::set_port),
    };
    return fields;
}

const QList<Field<pb::VersionInfo>>& versionFields()
{
    using V = pb::VersionInfo;
    static const QList<Field<V>> fields = {
        text<V>("version", static_cast<void (V::*)(const std::string&)>(&V::set_version)),
        text<V>("updateTime", static_cast<void (V::*)(const std::string&)>(&V::set_updatetime)),
    };
    return fields;
}

} // namespace

// Applies the parts one after another and stops at the first error. Parts already copied to the
// target stay there when a later one fails, while the failing part leaves its own target message
// as it was.
bool DecoderConfigLoader::load(const QJsonObject& config, const Target& target, QString* error)
{
    QString scratch;
    // Gives the readers a string to write to even when the caller passed a null error.
    QString& problem = error ? *error : scratch;
    using Part = std::function<bool(const QJsonValue&)>;
    // The lambdas capture target and problem by reference, so this table is built for each call
    // and must not outlive it.
    const QList<QPair<QString, Part>> parts = {
        {QStringLiteral("network"),
         [&](const QJsonValue& v) {
             // Starting from the current settings makes this an update: {"port": 9000} changes the
             // port and keeps the addresses. The version part works the same way.
             pb::NetworkConfig network = *target.network;
             if (!readObject(v, networkFields(), &network, QStringLiteral("network"), &problem))
                 return false;
             *target.network = network;
             return true;
         }},
        {QStringLiteral("version"),
         [&](const QJsonValue& v) {
             pb::VersionInfo version = *target.version;
             if (!readObject(v, versionFields(), &version, QStringLiteral("version"), &problem))
                 return false;
             *target.version = version;
             return true;
         }},
        {QStringLiteral("sourceGroups"),
         [&](const QJsonValue& v) {
             // Starting from an empty message makes this a replacement: the listed groups take the
             // place of all earlier ones, and an empty list removes them. The decoders part does
             // the same.
             pb::VideoSourceGroupManage groups;
             if (!readList<pb::VideoSourceGroup>(v, groupFields(), [&groups] { return groups.add_videosourcegroup(); },
                                                 QStringLiteral("sourceGroups"), &problem))
                 return false;
             *target.groups = groups;
             return true;
         }},
        {QStringLiteral("decoders"),
         [&](const QJsonValue& v) {
             pb::DecoderManage decoders;
             if (!readList<pb::Decoder>(v, decoderFields(), [&decoders] { return decoders.add_decoder(); },
                                        QStringLiteral("decoders"), &problem))
                 return false;
             *target.decoders = decoders;
             return true;
         }},
        {QStringLiteral("onvif"),
         [&](const QJsonValue& v) {
             pb::VideoSourceGroup found;
             // The list replaces the sources found, but the file has no key for this group's name,
             // so it is carried over from the target.
             found.set_groupname(target.onvif->groupname());
             if (!readList<pb::VideoSource>(v, sourceFields(), [&found] { return found.add_videosource(); },
                                            QStringLiteral("onvif"), &problem))
                 return false;
             *target.onvif = found;
             return true;
         }},
    };
    for (auto it = config.begin(); it != config.end(); ++it) {
        bool known = false;
        for (const auto& part : parts) {
            if (part.first != it.key())
                continue;
            known = true;
            if (!part.second(it.value()))
                return false;
        }
        // A misspelt part name matches no row and ends the load here, with the name in the error.
        if (!known) {
            problem = QStringLiteral("unknown key \"%1\"").arg(it.key());
            return false;
        }
    }
    return true;
}
