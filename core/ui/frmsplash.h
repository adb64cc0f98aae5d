#pragma once
// The splash window shown for a second while the program starts.
#include <QWidget>

class QLabel;

namespace bym {

class frmSplash : public QWidget {
  Q_OBJECT
public:
  explicit frmSplash(QWidget* parent = nullptr);

  QLabel* lblCompanyProduct = nullptr;
  QLabel* lblProductName = nullptr;
  QLabel* picLogo = nullptr;
  QLabel* lblVersion = nullptr;
};

// The splash logo: a bay of pallet racking with loads.
QPixmap SplashLogo(int width, int height);

}  // namespace bym
