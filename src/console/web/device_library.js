// The page side of the browser device (web_device.cpp): the canvas, the key events and
// the waits. Linked with --js-library; the state lives in spriteDevice.
mergeInto(LibraryManager.library, {
  $spriteDevice: {
    events: [],
    wake: null,
    sleeping: false,
    altKeys: {},
    wheelRest: 0,
    holder: null,
    canvas: null,
    context: null,
    frameWidth: 0,
    frameHeight: 0,

    setUp: function() {
      var device = spriteDevice;
      device.canvas = document.getElementById('screen');
      device.holder = document.getElementById('screen-holder');
      device.context = device.canvas.getContext('2d', {alpha: false});
      device.canvas.addEventListener('keydown', device.keyDown);
      device.canvas.addEventListener('keyup', device.keyUp);
      device.canvas.addEventListener('blur', function() { device.altKeys = {}; });
      device.canvas.addEventListener('pointerdown', device.pointer);
      device.canvas.addEventListener('pointerup', device.pointer);
      device.canvas.addEventListener('pointermove', device.pointer);
      // Not passive, so that Ctrl with the wheel zooms the grid and not the page.
      device.canvas.addEventListener('wheel', device.wheel, {passive: false});
      // A right drag shows no menu, and the middle button neither scrolls the page by the
      // pointer nor pastes: the program has its own uses for both.
      device.canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
      device.canvas.addEventListener('mousedown', device.middleButton);
      device.canvas.addEventListener('mouseup', device.middleButton);
      device.canvas.addEventListener('auxclick', device.middleButton);
      window.addEventListener('resize', device.layOut);
      // A move to a screen of another pixel density changes the scale too.
      var watchDensity = function() {
        matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)')
          .addEventListener('change', function() { device.layOut(); watchDensity(); }, {once: true});
      };
      watchDensity();
      device.canvas.focus();
    },

    // The largest whole number of device pixels per frame pixel that fits the holder, at
    // least one, with the canvas centred on whole device pixels in the holder's black.
    layOut: function() {
      var device = spriteDevice;
      if (!device.frameWidth) return;
      var ratio = window.devicePixelRatio || 1;
      var room = device.holder.getBoundingClientRect();
      var scale = Math.max(1, Math.floor(Math.min(room.width * ratio / device.frameWidth,
                                                  room.height * ratio / device.frameHeight)));
      var width = device.frameWidth * scale, height = device.frameHeight * scale;
      var style = device.canvas.style;
      style.width = (width / ratio) + 'px';
      style.height = (height / ratio) + 'px';
      // The holder itself may start between device pixels.
      var left = Math.round(room.left * ratio + Math.max(0, Math.floor((room.width * ratio - width) / 2)));
      var top = Math.round(room.top * ratio + Math.max(0, Math.floor((room.height * ratio - height) / 2)));
      style.left = ((left - room.left * ratio) / ratio) + 'px';
      style.top = ((top - room.top * ratio) / ratio) + 'px';
      device.canvas.dataset.scale = String(scale);
    },

    // Keys that the program may take do nothing else in the page: no scrolling (the
    // arrows, PgUp, PgDn, Space), no focus moves (Tab), no browser shortcuts (Alt+Left and
    // Alt+Right in the history, Ctrl+D for a bookmark, Ctrl+P to print, Ctrl+L for the
    // address bar, Ctrl+R and Ctrl+Shift+R to reload, Ctrl+E and Ctrl+B, Ctrl with minus,
    // equal or plus to zoom the page).
    // F11 stays the browser's full screen, and Cmd its shortcuts. A browser keeps a few
    // keys for itself before the page sees them (Ctrl+W, Ctrl+T, Ctrl+N, Ctrl+Tab,
    // Ctrl+PgUp, Ctrl+PgDn in Chromium), none of which the program takes.
    keyDown: function(event) {
      if (event.metaKey || event.code === 'F11') return;
      var device = spriteDevice;
      if (event.code === 'AltLeft' || event.code === 'AltRight') device.altKeys[event.code] = true;
      if (['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock', 'NumLock'].indexOf(event.key) >= 0) return;
      event.preventDefault();
      var chars = Array.from(event.key);
      // The left Alt key alone, not AltGr (which some hosts report as Ctrl+Alt, others
      // as the right Alt key).
      var leftAltAlone = device.altKeys['AltLeft'] && !device.altKeys['AltRight'] && !event.ctrlKey &&
                         event.key !== 'AltGraph';
      device.push({
        code: event.code,
        character: chars.length === 1 ? chars[0].codePointAt(0) : 0,
        modifiers: (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.shiftKey ? 4 : 0) |
                   (leftAltAlone ? 8 : 0),
      });
    },

    keyUp: function(event) {
      if (event.code === 'AltLeft' || event.code === 'AltRight') spriteDevice.altKeys[event.code] = false;
    },

    // The pointer in frame pixels; outside the frame too, so that a stroke dragged past
    // the canvas's edge still knows where it went.
    framePoint: function(event) {
      var device = spriteDevice;
      var r = device.canvas.getBoundingClientRect();
      return {x: Math.floor((event.clientX - r.left) * device.frameWidth / r.width),
              y: Math.floor((event.clientY - r.top) * device.frameHeight / r.height)};
    },

    // Presses and releases of the left, middle and right buttons, and moves while one is
    // held; the canvas keeps the pointer while a button is down.
    pointer: function(event) {
      var device = spriteDevice;
      if (!device.frameWidth) return;
      var kind, button = 0;
      if (event.type === 'pointermove') {
        if ((event.buttons & 7) === 0) return;
        kind = 2;
      } else {
        button = [1, 2, 3][event.button] || 0;
        if (!button) return;
        kind = event.type === 'pointerdown' ? 0 : 1;
        if (kind === 0) {
          device.canvas.focus();
          device.canvas.setPointerCapture(event.pointerId);
        }
      }
      event.preventDefault();
      var at = device.framePoint(event);
      device.push({mouse: kind, button: button, modifiers: device.mouseModifiers(event), x: at.x, y: at.y});
    },

    // Shift and Ctrl as held at a mouse event, in the bits of the keys' modifiers.
    mouseModifiers: function(event) {
      return (event.ctrlKey ? 1 : 0) | (event.shiftKey ? 4 : 0);
    },

    // The middle button's own actions in a browser: scrolling by the pointer (started at
    // mousedown) and pasting the selection (at its release, or its auxclick). Its presses
    // reach the program as pointer events.
    middleButton: function(event) {
      if (event.button === 1) event.preventDefault();
    },

    // One notch a wheel step: 100 pixels of scrolling, or 3 lines, a few at most at once.
    wheel: function(event) {
      var device = spriteDevice;
      event.preventDefault();
      if (!device.frameWidth) return;
      device.wheelRest += event.deltaMode === 1 ? event.deltaY * 100 / 3 : event.deltaMode === 2 ? event.deltaY * 100 : event.deltaY;
      var notches = Math.trunc(device.wheelRest / 100);
      device.wheelRest -= notches * 100;
      var at = device.framePoint(event);
      var modifiers = device.mouseModifiers(event);
      for (var i = 0; i < Math.min(10, Math.abs(notches)); ++i)
        device.push({mouse: notches < 0 ? 3 : 4, button: 0, modifiers: modifiers, x: at.x, y: at.y});
    },

    // An event for the program; a waiting program goes on at once, a sleeping one only
    // for a request to end.
    push: function(event) {
      spriteDevice.events.push(event);
      if (!spriteDevice.sleeping || event.end) spriteDevice.wakeUp();
    },

    // Asks the running program to end as at a hang-up, and lets it run to its next wait
    // before returning.
    requestEnd: function() {
      spriteDevice.push({end: true});
    },

    wakeUp: function() {
      var wake = spriteDevice.wake;
      if (wake) {
        spriteDevice.wake = null;
        spriteDevice.sleeping = false;
        wake();
      }
    },
  },

  // Whether the program has taken every event and waits for the next: for the tests and
  // the measurements, which look at the canvas only then.
  $spriteDevice__postset: "Module['programWaits'] = function() {" +
    " return spriteDevice.events.length === 0 && spriteDevice.wake !== null && !spriteDevice.sleeping; };",

  sprite_web_present__deps: ['$spriteDevice'],
  sprite_web_present: function(rgba, width, height) {
    var device = spriteDevice;
    if (!device.canvas) device.setUp();
    if (device.frameWidth !== width || device.frameHeight !== height) {
      device.canvas.width = width;
      device.canvas.height = height;
      device.frameWidth = width;
      device.frameHeight = height;
      device.layOut();
    }
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    device.context.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
    if (Module['onPresent']) Module['onPresent']();
  },

  sprite_web_has_events__deps: ['$spriteDevice'],
  sprite_web_has_events: function() {
    return spriteDevice.events.length > 0 ? 1 : 0;
  },

  sprite_web_next_event__deps: ['$spriteDevice'],
  sprite_web_next_event: function(code, codeSize, character, modifiers, button, x, y) {
    var event = spriteDevice.events.shift();
    if (!event) return 0;
    if (event.end) return 2;
    if (event.mouse !== undefined) {
      HEAP32[character >> 2] = event.mouse;
      HEAP32[modifiers >> 2] = event.modifiers;
      HEAP32[button >> 2] = event.button;
      HEAP32[x >> 2] = event.x;
      HEAP32[y >> 2] = event.y;
      return 3;
    }
    stringToUTF8(event.code, code, codeSize);
    HEAP32[character >> 2] = event.character;
    HEAP32[modifiers >> 2] = event.modifiers;
    return 1;
  },

  // Gives the page back to the browser until an event arrives or timeoutMs have passed
  // (none for a negative time-out).
  sprite_web_wait__deps: ['$spriteDevice'],
  sprite_web_wait: function(timeoutMs) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = timeoutMs >= 0 ? setTimeout(function() { spriteDevice.wakeUp(); }, timeoutMs) : null;
      spriteDevice.wake = function() {
        if (timer !== null) clearTimeout(timer);
        wakeUp();
      };
    });
  },

  // Sleeps for ms; only a request to end cuts the sleep short.
  sprite_web_sleep__deps: ['$spriteDevice'],
  sprite_web_sleep: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = setTimeout(function() { spriteDevice.wakeUp(); }, ms);
      spriteDevice.sleeping = true;
      spriteDevice.wake = function() {
        clearTimeout(timer);
        wakeUp();
      };
    });
  },

  sprite_web_bell__deps: ['$spriteDevice'],
  sprite_web_bell: function() {
    var holder = spriteDevice.holder;
    if (!holder) return;
    holder.classList.add('bell');
    setTimeout(function() { holder.classList.remove('bell'); }, 100);
  },
});
