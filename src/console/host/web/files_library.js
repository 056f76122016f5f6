// The page side of the browser host: the save folder kept in the browser's IndexedDB,
// every finished save and recovery file offered as a download, files opened through the
// page, and the tab closed with unsaved changes. Linked with --js-library and -lidbfs.js;
// the state lives in spriteHost.
mergeInto(LibraryManager.library, {
  $spriteHost__deps: ['$spriteDevice', '$FS', '$IDBFS'],
  $spriteHost: {
    saveFolder: '/sprites',
    openFolder: '/opened',
    running: false,
    // The files to open at the next start, a path a line, '' for a fresh start, null while
    // none is asked.
    nextStart: null,
    startWaiting: null,
    recovered: [],
    syncing: false,
    syncAgain: false,

    // The folder as the browser kept it; the program starts once it is there.
    mount: function(done) {
      var host = spriteHost;
      FS.mkdir(host.saveFolder);
      FS.mkdir(host.openFolder);
      FS.mount(IDBFS, {}, host.saveFolder);
      FS.syncfs(true, function(error) {
        if (error) Module.printErr('sprite-editor: the saved sprites of earlier visits could not be read: ' + error);
        FS.chdir(host.saveFolder);
        host.watchFiles();
        host.setUpPage();
        host.showSaves();
        done();
      });
    },

    // Every save ends in a rename over its target, and a recovery file is written whole
    // and closed: at those points the file is complete.
    watchFiles: function() {
      var host = spriteHost;
      var rename = FS.rename;
      FS.rename = function(oldPath, newPath) {
        rename(oldPath, newPath);
        var path = FS.lookupPath(newPath).path;
        if (host.inSaveFolder(path)) host.finished(path);
      };
      var close = FS.close;
      FS.close = function(stream) {
        var path = stream.path;
        var written = (stream.flags & 3) !== 0;
        close(stream);
        if (written && path && host.inSaveFolder(path) && host.isRecoveryFile(path)) host.finished(path);
      };
    },

    inSaveFolder: function(path) {
      return path.lastIndexOf(spriteHost.saveFolder + '/', 0) === 0 && path.indexOf('/', spriteHost.saveFolder.length + 1) < 0;
    },

    isRecoveryFile: function(path) {
      return /\/sprite-recovered-[^\/]*\.bas$/.test(path);
    },

    finished: function(path) {
      var host = spriteHost;
      if (host.isRecoveryFile(path)) host.recovered.push(path);
      host.offerDownload(path);
      host.store();
      host.showSaves();
    },

    offerDownload: function(path) {
      var name = path.substring(path.lastIndexOf('/') + 1);
      var url = URL.createObjectURL(new Blob([FS.readFile(path)], {type: 'application/octet-stream'}));
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    },

    // The save folder into IndexedDB, one copy at a time.
    store: function() {
      var host = spriteHost;
      if (host.syncing) {
        host.syncAgain = true;
        return;
      }
      host.syncing = true;
      FS.syncfs(false, function(error) {
        host.syncing = false;
        if (error) Module.printErr('sprite-editor: the browser would not keep the save folder: ' + error);
        if (Module['onStored']) Module['onStored']();
        if (host.syncAgain) {
          host.syncAgain = false;
          host.store();
        }
      });
    },

    // One file straight into the folder's IndexedDB store, in the form the folder's own
    // copy uses, for a page that is about to go: its request is on its way before the
    // handler returns.
    storeNow: function(path) {
      var db = IDBFS.dbs[spriteHost.saveFolder];
      if (!db) return;
      var stat = FS.stat(path);
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      transaction.objectStore(IDBFS.DB_STORE_NAME).put(
        {'timestamp': stat.mtime, 'mode': stat.mode, 'contents': FS.readFile(path)}, path);
      if (transaction.commit) transaction.commit();
    },

    // The list of the save folder's files beside the canvas, each a download.
    showSaves: function() {
      var list = document.getElementById('saves');
      if (!list) return;
      var names = FS.readdir(spriteHost.saveFolder).filter(function(name) {
        return name !== '.' && name !== '..' && name.charAt(0) !== '.' && FS.isFile(FS.stat(spriteHost.saveFolder + '/' + name).mode);
      }).sort();
      list.textContent = '';
      names.forEach(function(name) {
        var item = document.createElement('li');
        var link = document.createElement('a');
        link.href = '#';
        link.textContent = name;
        link.addEventListener('click', function(event) {
          event.preventDefault();
          spriteHost.offerDownload(spriteHost.saveFolder + '/' + name);
        });
        item.appendChild(link);
        list.appendChild(item);
      });
      document.getElementById('no-saves').hidden = names.length > 0;
    },

    setUpPage: function() {
      var host = spriteHost;
      var picker = document.getElementById('open-file');
      if (picker) {
        picker.addEventListener('change', function() {
          if (picker.files.length) host.openFiles(Array.from(picker.files));
          picker.value = '';
        });
      }
      document.addEventListener('dragover', function(event) { event.preventDefault(); });
      document.addEventListener('drop', function(event) {
        event.preventDefault();
        var files = event.dataTransfer && event.dataTransfer.files;
        if (files && files.length) host.openFiles(Array.from(files));
      });
      window.addEventListener('beforeunload', host.beforeUnload);
    },

    // Chosen or dropped files, opened as one set in their order: a running program ends
    // first, as at a hang-up, so that unsaved changes go to a recovery file; then the
    // program starts with the files. Each keeps its name, which names a picture's sprite;
    // a name that comes twice goes to a folder of its own.
    openFiles: function(files) {
      var host = spriteHost;
      Promise.all(files.map(function(file) { return file.arrayBuffer(); })).then(function(buffers) {
        var taken = Object.create(null);
        var paths = files.map(function(file, i) {
          var name = file.name.replace(/[\/\\\n]/g, '_');
          var folder = host.openFolder;
          if (taken[name]) {
            folder += '/' + i;
            if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
          }
          taken[name] = true;
          FS.writeFile(folder + '/' + name, new Uint8Array(buffers[i]));
          return folder + '/' + name;
        });
        host.start(paths.join('\n'));
      });
    },

    start: function(path) {
      var host = spriteHost;
      host.nextStart = path;
      if (host.running) {
        spriteDevice.requestEnd();
      } else if (host.startWaiting) {
        var go = host.startWaiting;
        host.startWaiting = null;
        go();
      }
      var canvas = document.getElementById('screen');
      if (canvas) canvas.focus();
    },

    // Closing or reloading the tab: the program ends as at a hang-up; changes no save had
    // written are then in a recovery file, kept in IndexedDB, and the browser asks whether
    // to leave. A user who stays gets the sprite back from that file.
    beforeUnload: function(event) {
      var host = spriteHost;
      if (!host.running) return;
      var before = host.recovered.length;
      host.nextStart = null;
      spriteDevice.requestEnd();
      if (host.recovered.length === before) return;
      var path = host.recovered[host.recovered.length - 1];
      host.storeNow(path);
      event.preventDefault();
      event.returnValue = '';
      setTimeout(function() { host.start(path); }, 0);
    },
  },

  // Whether every finished save is in IndexedDB: for the tests, which reload only then.
  $spriteHost__postset: "Module['filesStored'] = function() { return !spriteHost.syncing && !spriteHost.syncAgain; };",

  // A flush returns at once: the page's files are whole in memory when it is called, and
  // the save folder goes to IndexedDB when a file is finished (spriteHost.finished). The
  // library's own flush would copy the whole folder to IndexedDB and suspend the program
  // meanwhile, which a closing tab cannot wait for.
  fd_sync__deps: ['$FS'],
  fd_sync: function(fd) {
    return FS.streams[fd] ? 0 : {{{ cDefine('EBADF') }}};
  },

  sprite_web_mount_files__deps: ['$spriteHost'],
  sprite_web_mount_files: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      spriteHost.mount(wakeUp);
    });
  },

  sprite_web_program_runs__deps: ['$spriteHost'],
  sprite_web_program_runs: function(runs) {
    spriteHost.running = runs !== 0;
    document.body.classList.toggle('ended', !spriteHost.running);
  },

  // Waits for the next start and writes the files it opens into buffer, a path a line
  // ('' for none). A
  // program that ended by itself starts again, fresh, at a key or a click on the canvas.
  sprite_web_next_start__deps: ['$spriteHost'],
  sprite_web_next_start: function(buffer, size) {
    return Asyncify.handleSleep(function(wakeUp) {
      var host = spriteHost;
      var go = function() {
        var path = host.nextStart || '';
        host.nextStart = null;
        spriteDevice.events.length = 0;
        stringToUTF8(path, buffer, size);
        wakeUp();
      };
      if (host.nextStart !== null) {
        setTimeout(go, 0);
        return;
      }
      host.startWaiting = go;
      var canvas = document.getElementById('screen');
      var again = function(event) {
        if (event.type === 'keydown' && ['Shift', 'Control', 'Alt', 'Meta'].indexOf(event.key) >= 0) return;
        canvas.removeEventListener('keydown', again);
        canvas.removeEventListener('click', again);
        if (host.startWaiting === go) host.start('');
      };
      canvas.addEventListener('keydown', again);
      canvas.addEventListener('click', again);
    });
  },
});
