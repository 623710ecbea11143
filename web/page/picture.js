// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of the line in the page: the labels measured in the picture's fonts (the module
// places them so that they overlap nothing), the module's SVG shown, and the same SVG drawn as
// a PNG for the PNG download.
(function (root) {
  "use strict";

  // As the module's SVG names them (web/module/line_svg.cpp).
  const FONT_FAMILY = "DejaVu Sans, Verdana, Liberation Sans, Arial, sans-serif";
  const NAME_PX = 13;
  const TEXT_PX = 15;
  const POINT_NAMES = ["Endpoint 1", "Center", "Endpoint 2", "Nearest second, end 1", "Nearest second, end 2"];
  const WIDTH = 1200;
  const HEIGHT = 900;

  let context = null;

  function measure(text, font, sizePx) {
    context = context || document.createElement("canvas").getContext("2d");
    context.font = font;
    const metrics = context.measureText(text);
    const height = metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent;
    return { width: metrics.width, height: Number.isFinite(height) && height > 0 ? height : 1.17 * sizePx };
  }

  // [width, height] of each label, in the order of the points: the name in bold above the
  // point's text, with the margins of the desktop picture's labels.
  function labelSizes(t) {
    const texts = [
      t.Elat1 + " " + t.Elon1,
      t.CenterLat + " " + t.CenterLon,
      t.Elat2 + " " + t.Elon2,
      t.NSlat1 + " " + t.NSlon1,
      t.NSlat2 + " " + t.NSlon2,
    ];
    return POINT_NAMES.map((name, i) => {
      const top = measure(name, `bold ${NAME_PX}px ${FONT_FAMILY}`, NAME_PX);
      const bottom = measure(texts[i], `${TEXT_PX}px ${FONT_FAMILY}`, TEXT_PX);
      return [Math.ceil(Math.max(top.width, bottom.width)) + 12, Math.ceil(top.height + bottom.height) + 8];
    });
  }

  // Puts the SVG into `figure`, sized to it, named for a screen reader by `description`.
  function show(figure, svgText, description) {
    const parsed = new DOMParser().parseFromString(svgText, "image/svg+xml");
    const svg = document.importNode(parsed.documentElement, true);
    svg.removeAttribute("width");
    svg.removeAttribute("height");
    svg.setAttribute("role", "img");
    svg.setAttribute("aria-label", description);
    figure.replaceChildren(svg);
  }

  function showPlaceholder(figure, text) {
    const p = document.createElement("p");
    p.className = "placeholder";
    p.textContent = text;
    figure.replaceChildren(p);
  }

  // The SVG drawn on a canvas of the picture's size, as PNG bytes.
  async function png(svgText) {
    const url = URL.createObjectURL(new Blob([svgText], { type: "image/svg+xml" }));
    try {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = WIDTH;
      canvas.height = HEIGHT;
      canvas.getContext("2d").drawImage(image, 0, 0, WIDTH, HEIGHT);
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
      return new Uint8Array(await blob.arrayBuffer());
    } finally {
      URL.revokeObjectURL(url);
    }
  }

  root.VantorelPicture = { labelSizes, show, showPlaceholder, png };
})(globalThis);
