// The console as the program shows it, from the server's messages (web/screen_encoding.h);
// only key names go back.
'use strict';
(() => {
  const Rows = 25, Columns = 80, Width = 640, Height = 200;
  const canvas = document.getElementById('console');
  const context = canvas.getContext('2d');
  const image = context.createImageData(Width, Height);
  const screenText = document.getElementById('screen');
  const status = document.getElementById('status');
  const soundButton = document.getElementById('sound');
  // Opened from the pairing page's QR code: its token is used up, and no bookmark keeps it.
  if (location.search)
    history.replaceState(null, '', location.pathname);

  const model = {
    graphics: false, background: 0, cursorRow: 1, cursorColumn: 1, cursorVisible: false,
    cells: new Uint8Array(Rows * Columns * 3), pixels: new Uint8Array(Width * Height),
  };
  let font = null, palette = null, unicode = null;
  let socket = null;
  let audio = null;
  let clockOffset = null; // the audio clock less the program's, in seconds
  let pending = [];       // oscillators scheduled and not yet ended
  window.rideoTones = []; // every tone given to Web Audio: {hz, start, length} in seconds

  function readHead(view, at) {
    model.graphics = view.getUint8(at) === 1;
    model.background = view.getUint8(at + 1);
    model.cursorRow = view.getUint8(at + 2);
    model.cursorColumn = view.getUint8(at + 3);
    model.cursorVisible = view.getUint8(at + 4) === 1;
    return at + 5;
  }

  function readBlock(bytes, at, block) {
    const left = (block % 80) * 8, top = Math.floor(block / 80) * 8;
    for (let y = top; y < top + 8; ++y)
      for (let x = left; x < left + 8; x += 2) {
        const b = bytes[at++];
        model.pixels[y * Width + x] = b >> 4;
        model.pixels[y * Width + x + 1] = b & 15;
      }
    return at;
  }

  function received(buffer) {
    const view = new DataView(buffer);
    const bytes = new Uint8Array(buffer);
    const kind = String.fromCharCode(bytes[0]);
    if (kind === 'G') {
      font = bytes.slice(1, 1 + 2048);
      palette = [];
      for (let c = 0; c < 16; ++c)
        palette.push(bytes.slice(2049 + c * 3, 2052 + c * 3));
      unicode = [];
      for (let code = 0; code < 256; ++code)
        unicode.push(String.fromCharCode(view.getUint16(2097 + code * 2, true)));
      return;
    }
    if (kind === 'W') {
      let at = readHead(view, 1);
      model.cells.set(bytes.subarray(at, at + Rows * Columns * 3));
      at += Rows * Columns * 3;
      for (let i = 0; i < Width * Height; i += 2) {
        const b = bytes[at++];
        model.pixels[i] = b >> 4;
        model.pixels[i + 1] = b & 15;
      }
      draw();
    } else if (kind === 'C') {
      let at = readHead(view, 1);
      const runs = view.getUint16(at, true);
      at += 2;
      for (let i = 0; i < runs; ++i) {
        const first = view.getUint16(at, true), length = view.getUint16(at + 2, true);
        at += 4;
        model.cells.set(bytes.subarray(at, at + length * 3), first * 3);
        at += length * 3;
      }
      const blocks = view.getUint16(at, true);
      at += 2;
      for (let i = 0; i < blocks; ++i) {
        const block = view.getUint16(at, true);
        at = readBlock(bytes, at + 2, block);
      }
      draw();
    } else if (kind === 'T') {
      const now = view.getFloat64(1, true) / 1e9;
      const count = view.getUint16(9, true);
      for (let i = 0; i < count; ++i) {
        const at = 11 + i * 24;
        tone(view.getFloat64(at, true), view.getFloat64(at + 8, true) / 1e9,
             view.getFloat64(at + 16, true) / 1e9, now);
      }
    } else if (kind === 'S') {
      silence(view.getFloat64(9, true) / 1e9, view.getFloat64(1, true) / 1e9);
    }
  }

  function draw() {
    if (!font)
      return;
    const out = image.data;
    const put = (x, y, colour) => {
      const rgb = palette[colour & 15], p = (y * Width + x) * 4;
      out[p] = rgb[0]; out[p + 1] = rgb[1]; out[p + 2] = rgb[2]; out[p + 3] = 255;
    };
    if (model.graphics) {
      for (let y = 0; y < Height; ++y)
        for (let x = 0; x < Width; ++x) {
          const v = model.pixels[y * Width + x];
          put(x, y, v === 0 ? model.background : v);
        }
    } else {
      for (let row = 0; row < Rows; ++row)
        for (let column = 0; column < Columns; ++column) {
          const c = (row * Columns + column) * 3;
          const ch = model.cells[c], fg = model.cells[c + 1] & 15, bg = model.cells[c + 2] & 7;
          for (let line = 0; line < 8; ++line) {
            const bits = ch === 0 ? 0 : font[ch * 8 + line];
            for (let x = 0; x < 8; ++x)
              put(column * 8 + x, row * 8 + line, bits & (0x80 >> x) ? fg : bg);
          }
        }
    }
    if (model.cursorVisible) {
      const row = Math.min(Math.max(model.cursorRow, 1), Rows) - 1;
      const column = Math.min(Math.max(model.cursorColumn, 1), Columns) - 1;
      let colour = model.cells[(row * Columns + column) * 3 + 1] & 15;
      if (model.graphics && colour === 0)
        colour = model.background;
      for (let x = 0; x < 8; ++x)
        put(column * 8 + x, row * 8 + 7, colour);
    }
    context.putImageData(image, 0, 0);
    let text = '';
    for (let row = 0; row < Rows; ++row) {
      let line = '';
      for (let column = 0; column < Columns; ++column)
        line += unicode[model.cells[(row * Columns + column) * 3]];
      text += line.replace(/\s+$/, '') + '\n';
    }
    if (screenText.textContent !== text)
      screenText.textContent = text;
  }

  // Tones: the program's clock mapped on the audio clock by the latest message's time.
  function tone(hz, start, length, now) {
    window.rideoTones.push({hz, start, length});
    if (!audio || hz === 0)
      return;
    const offset = audio.currentTime - now;
    clockOffset = clockOffset === null ? offset : Math.max(clockOffset, offset);
    const begin = Math.max(start + clockOffset, audio.currentTime);
    const end = start + length + clockOffset;
    if (end <= begin)
      return;
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.type = 'square';
    oscillator.frequency.value = hz;
    gain.gain.value = 0.08;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(begin);
    oscillator.stop(end);
    const held = {oscillator, begin};
    pending.push(held);
    oscillator.onended = () => { pending = pending.filter((p) => p !== held); };
  }

  function silence(at, now) {
    if (!audio || clockOffset === null)
      return;
    const from = Math.max(at + clockOffset, audio.currentTime);
    for (const p of pending) {
      if (p.begin >= from)
        p.oscillator.stop(p.begin);
      else
        p.oscillator.stop(from);
    }
  }

  soundButton.addEventListener('click', () => {
    if (!audio) {
      audio = new AudioContext();
      clockOffset = null;
      soundButton.textContent = 'Sound on';
      soundButton.setAttribute('aria-pressed', 'true');
    } else {
      audio.close();
      audio = null;
      pending = [];
      soundButton.textContent = 'Sound off';
      soundButton.setAttribute('aria-pressed', 'false');
    }
  });

  function send(key) {
    if (socket && socket.readyState === WebSocket.OPEN)
      socket.send(key);
    keepAwake();
  }

  for (const button of document.querySelectorAll('button[data-key]'))
    button.addEventListener('click', () => send(button.dataset.key));

  const field = document.getElementById('text');
  document.getElementById('typing').addEventListener('submit', (event) => {
    event.preventDefault();
    for (const c of field.value)
      send(c);
    send('Enter');
    field.value = '';
  });

  // A keyboard on the page's machine works too, outside the text field.
  const named = new Set(['Enter', 'Escape', 'Backspace', 'Tab', 'ArrowUp', 'ArrowDown',
    'ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown', 'Insert', 'Delete', 'F2', 'F3']);
  document.addEventListener('keydown', (event) => {
    if (event.target === field || event.ctrlKey || event.altKey || event.metaKey)
      return;
    if (named.has(event.key) || [...event.key].length === 1) {
      event.preventDefault();
      send(event.key);
    }
  });

  let wakeLock = null;
  function keepAwake() {
    if (wakeLock || !navigator.wakeLock || document.visibilityState !== 'visible')
      return;
    navigator.wakeLock.request('screen').then((lock) => {
      wakeLock = lock;
      lock.addEventListener('release', () => { wakeLock = null; });
    }).catch(() => {});
  }
  document.addEventListener('visibilitychange', keepAwake);

  const fullButton = document.getElementById('fullscreen');
  if (!document.documentElement.requestFullscreen)
    fullButton.hidden = true;
  fullButton.addEventListener('click', () => {
    if (document.fullscreenElement)
      document.exitFullscreen();
    else
      document.documentElement.requestFullscreen().catch(() => {});
  });

  function connect() {
    socket = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/socket');
    socket.binaryType = 'arraybuffer';
    socket.onopen = () => { status.textContent = 'Connected'; keepAwake(); };
    socket.onmessage = (event) => { if (event.data instanceof ArrayBuffer) received(event.data); };
    socket.onclose = (event) => {
      status.textContent = 'Disconnected' + (event.reason ? ': ' + event.reason : '') + '; connecting again…';
      socket = null;
      // A page that comes back gets the whole screen again.
      setTimeout(connect, 2000);
    };
  }
  connect();
})();
