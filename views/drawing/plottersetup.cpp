/*
 * Keeps one registered loader for the set-up window; loading calls it, or returns nullptr when
 * none is set.
 */
#include "views/drawing/plottersetup.h"

namespace bym {
namespace {
PlotterSetupLoader& Loader() {
  static PlotterSetupLoader loader;
  return loader;
}
}  // namespace

void SetPlotterSetupLoader(PlotterSetupLoader loader) { Loader() = std::move(loader); }

std::unique_ptr<PlotterSetupApi> LoadPlotterSetup() { return Loader() ? Loader()() : nullptr; }

}  // namespace bym
