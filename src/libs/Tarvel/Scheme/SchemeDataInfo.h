#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

namespace SchemeDataInfo {

// One saved scheme as kept in memory; its node table is 'Screen<id+1>'.
struct SchemeInfo
{
    int id = 0;
    QString schemeName;
    QDateTime createTime;
    QDateTime editTime;
    QImage image;

    // The scheme list is a set ordered by id alone, so ids never repeat in it.
    bool operator<(const SchemeInfo &other) const { return id < other.id; }
};

} // namespace SchemeDataInfo
