#include "platform/runtime/localeformat.h"

#include <QDateTime>
#include <QLocale>

namespace plat {

std::string LocaleShortDateTime(int64_t secondsSinceEpoch) {
  const QDateTime local = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).toLocalTime();
  const QLocale locale = QLocale::system();
  QString time = locale.timeFormat(QLocale::ShortFormat);
  // Some locales put seconds into their short form; this text never shows them.
  time.remove(QStringLiteral(":ss")).remove(QStringLiteral(":s")).remove(QStringLiteral(".ss"));
  return (locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(local.time(), time))
      .toStdString();
}

}  // namespace plat
