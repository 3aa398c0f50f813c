/*
 * Turns a TDateTime into text by the formats of one QLocale. The constructor fetches the formats
 * and strips zone marks from the time formats, so later calls only convert the fields and apply a
 * ready format.
 */
#include "LocaleDateTimeFormatter.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

// The mailer's times carry no zone, so a zone name in the user's format would be wrong.
QString WithoutZone(QString format)
{
    // Takes the blanks on both sides along and leaves one, so "HH:mm:ss t" becomes "HH:mm:ss"
    // after trimming and a zone in the middle leaves no double gap.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    return format.replace(zone, QStringLiteral(" ")).trimmed();
}

QDate DateOf(const TDateTime& at)
{
    return QDate(at.Year, at.Month, at.Day);
}

QTime TimeOf(const TDateTime& at)
{
    return QTime(at.Hour, at.Minute, at.Second);
}

} // namespace

TLocaleDateTimeFormatter::TLocaleDateTimeFormatter(const QLocale& locale)
    : Locale(locale), LongTimeFormat(WithoutZone(locale.timeFormat(QLocale::LongFormat))),
      ShortTimeFormat(WithoutZone(locale.timeFormat(QLocale::ShortFormat))),
      ShortDateFormat(locale.dateFormat(QLocale::ShortFormat))
{
}

std::string TLocaleDateTimeFormatter::LongTime(const TDateTime& at) const
{
    return Locale.toString(TimeOf(at), LongTimeFormat).toStdString();
}

std::string TLocaleDateTimeFormatter::ShortTime(const TDateTime& at) const
{
    return Locale.toString(TimeOf(at), ShortTimeFormat).toStdString();
}

std::string TLocaleDateTimeFormatter::ShortDate(const TDateTime& at) const
{
    return Locale.toString(DateOf(at), ShortDateFormat).toStdString();
}
