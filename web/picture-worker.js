// Decodes the game's pictures away from the page's main thread, with the
// browser's own image decoder: a big backdrop takes longer to decode than a
// frame lasts, and on the main thread the game would stand still meanwhile.
// Each job is a PNG file's bytes and the part of it to make: the picture is
// made at w x h and the window [x, x + cw) x [y, y + ch) of that is sent
// back, four bytes a pixel in the order the program asks for.
'use strict';

// Red and blue change places: the program's format keeps blue first.
function swapRedBlue(px) {
  for (let i = 0; i < px.length; ++i) {
    const v = px[i];
    px[i] = (v & 0xff00ff00) | ((v & 0xff) << 16) | ((v >>> 16) & 0xff);
  }
}

// A picture without an alpha channel stays fully opaque.
function makeOpaque(px) {
  for (let i = 0; i < px.length; ++i) px[i] |= 0xff000000;
}

self.onmessage = async (e) => {
  const { id, bytes, w, h, x, y, cw, ch, swap, opaque } = e.data;
  try {
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
      { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
    const canvas = new OffscreenCanvas(cw, ch);
    // Read back at once: a canvas on the graphics card takes ten times as long.
    const g = canvas.getContext('2d', { willReadFrequently: true });
    g.imageSmoothingEnabled = true;
    g.imageSmoothingQuality = 'high';
    g.drawImage(bitmap, -x, -y, w, h);
    bitmap.close();
    const data = g.getImageData(0, 0, cw, ch).data;
    const px = new Uint32Array(data.buffer, data.byteOffset, data.byteLength / 4);
    if (swap) swapRedBlue(px);
    if (opaque) makeOpaque(px);
    self.postMessage({ id, pixels: data.buffer }, [data.buffer]);
  } catch (err) {
    self.postMessage({ id, error: String((err && err.message) || err) });
  }
};
