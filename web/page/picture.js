// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures in the page: the module's SVG shown, the same SVG drawn as a PNG of the SVG's own
// size for the PNG download, and a picture's Full size button.
(function (root) {
  "use strict";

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

  // The SVG drawn on a canvas of its own size, as PNG bytes.
  async function png(svgText) {
    const url = URL.createObjectURL(new Blob([svgText], { type: "image/svg+xml" }));
    try {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      canvas.getContext("2d").drawImage(image, 0, 0, canvas.width, canvas.height);
      const blob = await new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
      return new Uint8Array(await blob.arrayBuffer());
    } finally {
      URL.revokeObjectURL(url);
    }
  }

  // `button` shows the picture in `figure` at its own size, scrolled inside its box, and back at
  // the box's width.
  function fullSizeButton(button, figure) {
    button.addEventListener("click", () => {
      const full = figure.classList.toggle("full");
      button.setAttribute("aria-pressed", String(full));
      // A box that scrolls takes the focus, so that the arrow keys scroll it.
      if (full) {
        figure.tabIndex = 0;
      } else {
        figure.removeAttribute("tabindex");
      }
    });
  }

  root.VantorelPicture = { show, showPlaceholder, png, fullSizeButton };
})(globalThis);
