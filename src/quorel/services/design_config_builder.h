#pragma once

#include "quorel/models/design_config.h"
#include "support/json/json.h"
#include "support/logger/log_line.h"

#include <QList>
#include <QString>

#include <optional>

// Builds the active design from its layers: the layers' design JSON merged (first wins, whole
// top-level values), the preset's per-language overrides applied, the colour theme's palette
// laid under every preset, and the top-level "font_styles" / "color_styles" laid over the
// active preset.
//
// Pure: the layers come in as arguments; the caller logs the lines it returns. Two steps, so
// that the merge's lines can be logged before reading the result fails:
//
//     const auto merged = DesignConfigBuilder::merge(layers); // log merged.log
//     const DesignConfig design = DesignConfigBuilder::finish(merged.design);
class DesignConfigBuilder {
public:
    // What the design is made of, highest first.
    struct Layers {
        // Debug overrides of "preset" and "color_theme"; nothing when not overridden.
        std::optional<QString> preset;
        std::optional<QString> colorTheme;
        // The debug switch "use the standard design": only the overrides and the default
        // design count.
        bool useDefaultConfig = false;
        // The brand's, the localization's and the build configuration's design; nothing adds
        // an empty layer.
        std::optional<DesignConfig> brand;
        std::optional<DesignConfig> localization;
        std::optional<DesignConfig> build;
        // The language whose "languages" entry of each preset applies.
        QString languageCode;
    };

    struct Merged {
        // The merged design JSON, language overrides applied.
        Json design;
        QList<LogLine> log;
    };

    // Merges the layers over the default design and applies the language overrides. An
    // override entry of a preset that no layer has is lost.
    static Merged merge(const Layers &layers);
    // Reads the merged design, themes every preset and overlays the active one. Throws when
    // the JSON is not a design.
    static DesignConfig finish(const Json &merged);

    // Every preset made full over the palettes of the design's colour theme.
    static DesignConfig applyColorTheme(const DesignConfig &config);
    // For every top-level key of the maps, the value of the first map in the list that has it.
    static Json mergeMaps(const QList<Json> &maps);
};
