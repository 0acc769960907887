// Runs inside the generated loader before main(): mounts the browser's
// storage as the save folder and fills it, and fetches the files the
// address names (a replay, a touch script) into the file system.
var wingstormPage = (typeof window !== 'undefined' && window.wingstormPage) || {
  flushSave: function () {}, flushSaveIfWritten: function () {}, finished: function () {}, failed: function () {},
  frameDone: function () {}
};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  Object.assign(ENV, wingstormPage.env || {});
  FS.mkdir('/save');
  FS.mkdir('/page');
  var mounted = true;
  try {
    FS.mount(IDBFS, {}, '/save');
  } catch (e) {
    mounted = false;
  }
  var syncing = false, again = false, refused = !mounted;
  function storageRefused(why) {
    if (refused) return;
    refused = true;
    console.log('wingstorm: the browser keeps no save (' + why + '); playing on the defaults');
  }
  if (!mounted) console.log('wingstorm: the browser keeps no save (no IndexedDB); playing on the defaults');
  // Writes the save folder back to IndexedDB; one write at a time, the last
  // request never dropped.
  wingstormPage.flushSave = function (done) {
    if (refused) { if (done) done(); return; }
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) storageRefused(err.message || String(err));
      if (again) { again = false; wingstormPage.flushSave(done); }
      else if (done) done();
      wingstormPage.lastFlush = Date.now();
    });
  };
  // Any write, rename or removal in the save folder (the save database, the
  // settings file, their journals) marks it for writing back at the frame's end.
  var written = false;
  function watchSaves(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var p = pathOf.apply(null, arguments);
      if (p && typeof p !== 'string') p = FS.getPath(p);
      if (typeof p === 'string' && p.indexOf('/save/') === 0) written = true;
      return original.apply(FS, arguments);
    };
  }
  watchSaves('write', function (stream) { return stream && stream.path; });
  watchSaves('rename', function (from) { return from; });
  watchSaves('unlink', function (path) { return path; });
  watchSaves('truncate', function (pathOrNode) { return pathOrNode; });
  wingstormPage.flushSaveIfWritten = function () {
    if (!written) return;
    written = false;
    wingstormPage.flushSave();
  };
  if (mounted) {
    addRunDependency('save');
    var timer = setTimeout(function () {
      storageRefused('IndexedDB does not answer');
      removeRunDependency('save');
    }, 3000);
    try {
      FS.syncfs(true, function (err) {
        if (refused) return;
        clearTimeout(timer);
        if (err) storageRefused(err.message || String(err));
        removeRunDependency('save');
      });
    } catch (e) {
      clearTimeout(timer);
      storageRefused(e.message || String(e));
      removeRunDependency('save');
    }
  }
  (wingstormPage.fetchFiles || []).forEach(function (f) {
    addRunDependency('page:' + f.path);
    fetch(f.url, { cache: 'no-store' }).then(function (r) {
      if (!r.ok) throw new Error(f.url + ': ' + r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then(function (buf) {
      FS.writeFile(f.path, new Uint8Array(buf));
      removeRunDependency('page:' + f.path);
    }).catch(function (e) {
      wingstormPage.failed('cannot read ' + f.url + ' (' + e.message + ')');
    });
  });
});
