/*
 * Converts sources to and from bytes, accepting only bytes that parse and whose checked texts are
 * valid UTF-8.
 */
#include "Decoder/VideoSourcePayload.h"

namespace pb = com::qz::protobuf;

namespace {

bool isUtf8(const std::string& text)
{
    // Decoding replaces invalid bytes with U+FFFD, so encoding again gives other bytes: a lone FF
    // comes back as EF BF BD.
    const QByteArray bytes = QByteArray::fromStdString(text);
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

} // namespace

bool VideoSourcePayload::parse(const QByteArray& bytes, pb::VideoSource* source)
{
    // Empty bytes would parse as a default source, so they are refused first.
    if (bytes.isEmpty() || !source)
        return false;
    pb::VideoSource parsed;
    if (!parsed.ParseFromArray(bytes.constData(), bytes.size()))
        return false;
    for (const std::string* field : {&parsed.name(), &parsed.addr(), &parsed.username(), &parsed.password(),
                                     &parsed.mainstreamuri(), &parsed.substreamuri()}) {
        if (!isUtf8(*field))
            return false;
    }
    *source = parsed;
    return true;
}

bool VideoSourcePayload::fromVariant(const QVariant& value, pb::VideoSource* source)
{
    // toByteArray would also convert a string, hence the exact type check.
    if (value.userType() != QMetaType::QByteArray)
        return false;
    return parse(value.toByteArray(), source);
}

QByteArray VideoSourcePayload::serialize(const pb::VideoSource& source)
{
    const std::string bytes = source.SerializeAsString();
    return QByteArray(bytes.data(), int(bytes.size()));
}
