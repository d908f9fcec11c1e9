#pragma once

// The shape of dish images on recommendation cards.
enum class ProductImageShape { rectangle, square };
