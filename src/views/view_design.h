#pragma once

#include "quorel/services/service_quorel_design.h"

#include <QColor>

#include <memory>
#include <utility>

// What the view models draw with: the design in force, and short names for the three preset
// objects that ServiceQuorelDesign::configSwitch hands to its lambdas.
namespace view_design {

// A view model's design, given when it is made (ViewServices::design): its colours and styles
// are picked with these. A view model derives from it beside QObject.
class ViewDesign {
public:
    ViewDesign() = default;
    explicit ViewDesign(std::shared_ptr<ServiceQuorelDesign> design) : m_design(std::move(design)) {}

    const ServiceQuorelDesign &design() const { return *m_design; }
    ServiceQuorelDesign *designService() const { return m_design.get(); }

    // The colour of the design key `name` (one every preset has).
    QColor key(ColorKey name) const { return design().color(name); }

    // The colour named by key in the active preset: basic, classic, or modern by theme.
    QColor byPreset(BasicColorKey basic, ClassicColorKey classic, ModernColorKey modernLight,
                    ModernColorKey modernDark) const
    {
        const ServiceQuorelDesign &d = design();
        return d.colorSwitch(basic, classic, d.isDark() ? modernDark : modernLight);
    }

protected:
    // For a view model that gets its services after it is made (QmlViewModel::attach).
    void setDesign(std::shared_ptr<ServiceQuorelDesign> design) { m_design = std::move(design); }

private:
    std::shared_ptr<ServiceQuorelDesign> m_design;
};

using B = const DesignConfigBasic &;
using C = const DesignConfigClassic &;
using M = const DesignConfigModern &;

} // namespace view_design
