/*
 * Declares the TDateTimeFormatter that follows a QLocale, so code that knows only the base class
 * can show times and dates in the user's style.
 */
#pragma once

#include <QLocale>

#include "common/DateTime.h"

// The desktop user's regional formats, without time-zone parts.
class TLocaleDateTimeFormatter : public TDateTimeFormatter {
public:
    explicit TLocaleDateTimeFormatter(const QLocale& locale = QLocale::system());

    [[nodiscard]] std::string LongTime(const TDateTime& at) const override;
    [[nodiscard]] std::string ShortTime(const TDateTime& at) const override;
    [[nodiscard]] std::string ShortDate(const TDateTime& at) const override;

private:
    // Needed beside the formats, as it supplies the names of months and the like.
    QLocale Locale;
    QString LongTimeFormat;
    QString ShortTimeFormat;
    QString ShortDateFormat;
};
