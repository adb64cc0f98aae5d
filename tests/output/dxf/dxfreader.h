#pragma once
// A DXF file as an independent reader sees it: Debian's ezdxf (through /usr/bin/python3) reads
// it, audits it and describes every entity of the model space (readdxf.py beside this file).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/testsupport.h"

namespace bym::test {

struct DxfReading {
  bool ok = false;
  std::string error;
  QJsonObject json;

  QJsonArray Entities() const { return json["entities"].toArray(); }
  QJsonArray AuditErrors() const { return json["audit_errors"].toArray(); }
  QJsonArray AuditFixes() const { return json["audit_fixes"].toArray(); }
  std::map<std::string, int> Counts() const {
    std::map<std::string, int> counts;
    const QJsonObject c = json["counts"].toObject();
    for (auto it = c.begin(); it != c.end(); ++it) counts[it.key().toStdString()] = it.value().toInt();
    return counts;
  }
  // The header's extents and the box ezdxf finds around the entities, equal within a thousandth
  // of a foot (the file's seven digits, and ezdxf's 0.333 for the third of a text's height below
  // its base line); no box at all for a drawing without entities.
  void ExpectExtentsAreTheEntitiesBox() const {
    const QJsonValue box = json["bbox"];
    if (box.isNull()) return;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(json["extmin"][k].toDouble(), box[0][k].toDouble(), 1e-3) << k;
      EXPECT_NEAR(json["extmax"][k].toDouble(), box[1][k].toDouble(), 1e-3) << k;
    }
  }
  bool HasLayer(const std::string& name) const {
    for (const QJsonValue& layer : json["layers"].toArray())
      if (layer.toString().toStdString() == name) return true;
    return false;
  }
};

inline DxfReading ReadDxf(const std::string& path) {
  QProcess python;
  python.start("/usr/bin/python3", {QString::fromUtf8(BYM_READDXF_SCRIPT), QString::fromStdString(path)});
  DxfReading reading;
  if (!python.waitForFinished(kProgramWaitMs) || python.exitCode() != 0) {
    reading.error = python.readAllStandardError().toStdString();
    return reading;
  }
  QJsonParseError parseError;
  const QJsonDocument doc = QJsonDocument::fromJson(python.readAllStandardOutput(), &parseError);
  reading.ok = doc.isObject();
  reading.json = doc.object();
  if (!reading.ok) reading.error = parseError.errorString().toStdString();
  return reading;
}

// x, y (and z) of a point the reader gives as [x, y, z].
inline double Coord(const QJsonValue& point, int index) { return point.toArray()[index].toDouble(); }

}  // namespace bym::test
