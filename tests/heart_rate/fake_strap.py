#!/usr/bin/python3
"""A heart-rate strap behind a fake BlueZ on a private bus, driven line by line.

Starts a private dbus-daemon and, unless --no-bluez, python-dbusmock's bluez5 template on it,
then prints "bus ADDRESS". With --refuse the bus denies BlueZ's object manager to everyone, as
a bus policy may. Each command read from standard input is answered by one line:
"ok", "ok VALUE" or "error TEXT". End of input or "quit" stops the bus.

  adapter [off]              an adapter hci0, powered or not
  strap ADDRESS connected|paired|known
                             a device offering the heart-rate service; connected means with
                             its GATT objects and services resolved
  up                         the strap connects: GATT objects at fresh paths, resolved
  down [keep]                the link is lost; the GATT objects go unless keep
  value HEX                  a measurement notified as BlueZ does (PropertiesChanged Value)
  vanish                     the strap's device object goes
  refuse METHOD              Connect, StartNotify or StartDiscovery fails (org.bluez.Error.Failed,
                             as Connect does while the strap is out of range) until allowed
  allow METHOD               it works again
  noise                      a property of the adapter changes, as BlueZ's objects' do all along
  restart                    BlueZ ends and starts again, knowing nothing
  await METHOD COUNT         until METHOD was called COUNT times in all (10 s at most)
  count METHOD               how often METHOD was called
  args METHOD                the arguments of its last call
"""
import os
import subprocess
import sys
import tempfile

import dbus
import dbus.mainloop.glib
from dbusmock import DBusTestCase
from gi.repository import GLib

MOCK = 'org.freedesktop.DBus.Mock'
OM = 'org.freedesktop.DBus.ObjectManager'
DEVICE = 'org.bluez.Device1'
SERVICE = 'org.bluez.GattService1'
CHAR = 'org.bluez.GattCharacteristic1'
HEART_RATE = '0000180d-0000-1000-8000-00805f9b34fb'
MEASUREMENT = '00002a37-0000-1000-8000-00805f9b34fb'
ADAPTER = '/org/bluez/hci0'

START_NOTIFY = '''
if self.props['org.bluez.GattCharacteristic1']['Notifying']:
    raise dbus.exceptions.DBusException('Operation already in progress',
                                        name='org.bluez.Error.InProgress')
self.UpdateProperties('org.bluez.GattCharacteristic1', {'Notifying': dbus.Boolean(True)})
'''
REFUSING = '''<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <include>/usr/share/dbus-1/session.conf</include>
  <policy context="mandatory">
    <deny send_destination="org.bluez" send_interface="org.freedesktop.DBus.ObjectManager"/>
  </policy>
</busconfig>
'''
STOP_NOTIFY = "self.UpdateProperties('org.bluez.GattCharacteristic1', {'Notifying': dbus.Boolean(False)})"
START_DISCOVERY = "self.UpdateProperties('org.bluez.Adapter1', {'Discovering': dbus.Boolean(True)})"
FAILING = ("raise dbus.exceptions.DBusException('le-connection-abort-by-local', "
           "name='org.bluez.Error.Failed')")


class Strap:
    def __init__(self, bus):
        self.bus = bus
        self.root = bus.get_object('org.bluez', '/')
        self.device = None
        self.gatt = []  # paths, service first
        self.handle = 0x0c
        self.calls = {}
        self.last = {}
        bus.add_signal_receiver(self.called, 'MethodCalled', MOCK, 'org.bluez', None)

    def called(self, name, args):
        self.calls[str(name)] = self.calls.get(str(name), 0) + 1
        self.last[str(name)] = args

    def mock(self, path):
        return dbus.Interface(self.bus.get_object('org.bluez', path), MOCK)

    def added(self, path, interface, props):
        self.mock('/').EmitSignal(OM, 'InterfacesAdded', 'oa{sa{sv}}',
                                  [dbus.ObjectPath(path),
                                   dbus.Dictionary({interface: dbus.Dictionary(props, signature='sv')},
                                                   signature='sa{sv}')])

    def adapter(self, state=''):
        self.root.AddAdapter('hci0', 'rig', dbus_interface='org.bluez.Mock')
        if state == 'off':
            self.mock(ADAPTER).UpdateProperties('org.bluez.Adapter1', {'Powered': False})

    def strap(self, address, state):
        self.device = ADAPTER + '/dev_' + address.replace(':', '_')
        props = {
            'Address': address, 'AddressType': 'random', 'Name': 'Strap', 'Alias': 'Strap',
            'UUIDs': dbus.Array([HEART_RATE], signature='s'),
            'Paired': state != 'known', 'Connected': False, 'Trusted': False,
            'Blocked': False, 'ServicesResolved': False,
            'Adapter': dbus.ObjectPath(ADAPTER),
        }
        self.mock('/').AddObject(self.device, DEVICE, props, [
            ('Connect', '', '', ''), ('Disconnect', '', '', ''), ('Pair', '', '', '')])
        self.added(self.device, DEVICE, props)
        if state == 'connected':
            self.up()

    def up(self):
        if not self.gatt:
            service = f'{self.device}/service{self.handle:04x}'
            char = f'{service}/char{self.handle + 1:04x}'
            self.handle += 4
            sprops = {'UUID': HEART_RATE, 'Primary': True, 'Device': dbus.ObjectPath(self.device)}
            self.mock('/').AddObject(service, SERVICE, sprops, [])
            self.added(service, SERVICE, sprops)
            cprops = {'UUID': MEASUREMENT, 'Service': dbus.ObjectPath(service),
                      'Value': dbus.Array([], signature='y'), 'Notifying': False,
                      'Flags': dbus.Array(['notify'], signature='s')}
            self.mock('/').AddObject(char, CHAR, cprops, [
                ('StartNotify', '', '', START_NOTIFY), ('StopNotify', '', '', STOP_NOTIFY),
                ('ReadValue', 'a{sv}', 'ay', 'ret = []')])
            self.added(char, CHAR, cprops)
            self.gatt = [service, char]
        device = self.mock(self.device)
        device.UpdateProperties(DEVICE, {'Connected': True})
        device.UpdateProperties(DEVICE, {'ServicesResolved': True})

    def down(self, keep=''):
        device = self.mock(self.device)
        device.UpdateProperties(DEVICE, {'ServicesResolved': False})
        device.UpdateProperties(DEVICE, {'Connected': False})
        if keep != 'keep':
            self.drop_gatt()

    def drop_gatt(self):
        for path, interface in reversed(list(zip(self.gatt, [SERVICE, CHAR]))):
            self.mock('/').RemoveObject(path)
            self.mock('/').EmitSignal(OM, 'InterfacesRemoved', 'oas',
                                      [dbus.ObjectPath(path), dbus.Array([interface], signature='s')])
        self.gatt = []

    def value(self, text):
        data = dbus.Array(bytes.fromhex(text), signature='y')
        self.mock(self.gatt[1]).UpdateProperties(CHAR, {'Value': data})

    def vanish(self):
        self.drop_gatt()
        self.mock('/').RemoveObject(self.device)
        self.mock('/').EmitSignal(OM, 'InterfacesRemoved', 'oas',
                                  [dbus.ObjectPath(self.device), dbus.Array([DEVICE], signature='s')])

    def callable(self, method):
        """The object, interface and working code of a method refuse can make fail."""
        return {'Connect': (self.device, DEVICE, ''),
                'StartNotify': (self.gatt[1] if self.gatt else None, CHAR, START_NOTIFY),
                'StartDiscovery': (ADAPTER, 'org.bluez.Adapter1', START_DISCOVERY)}[method]

    def refuse(self, method):
        path, interface, _ = self.callable(method)
        self.mock(path).AddMethod(interface, method, '', '', FAILING)

    def allow(self, method):
        path, interface, code = self.callable(method)
        self.mock(path).AddMethod(interface, method, '', '', code)

    def noise(self):
        self.mock(ADAPTER).UpdateProperties('org.bluez.Adapter1', {'Alias': 'rig'})

    def settle(self):
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def wait(self, method, count):
        context = GLib.MainContext.default()
        timed_out = []
        source = GLib.timeout_add(10000, lambda: timed_out.append(True))
        while self.calls.get(method, 0) < count and not timed_out:
            context.iteration(True)
        if not timed_out:
            GLib.source_remove(source)
        return self.calls.get(method, 0) >= count


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    folder = os.environ.get('TMPDIR', '/tmp')
    config = ['--session']
    if '--refuse' in sys.argv:
        policy = tempfile.NamedTemporaryFile('w', suffix='.conf', dir=folder, delete=False)
        policy.write(REFUSING)
        policy.close()
        config = ['--config-file=' + policy.name]
    daemon = subprocess.Popen(['dbus-daemon', '--nofork', '--print-address=1',
                               '--address=unix:dir=' + folder] + config,
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              universal_newlines=True)
    address = daemon.stdout.readline().strip()
    if '--refuse' in sys.argv:
        os.unlink(policy.name)  # read at the start
    os.environ['DBUS_SYSTEM_BUS_ADDRESS'] = address
    mock = None
    strap = None

    def start_bluez():
        started = subprocess.Popen([sys.executable, '-m', 'dbusmock', '--system', '--template',
                                    'bluez5'], stdout=subprocess.DEVNULL)
        DBusTestCase.wait_for_bus_object('org.bluez', '/', system_bus=True)
        return started, Strap(dbus.bus.BusConnection(address))

    try:
        if '--no-bluez' not in sys.argv:
            mock, strap = start_bluez()
        print('bus ' + address, flush=True)
        for line in sys.stdin:
            words = line.split()
            if not words:
                continue
            if words[0] == 'quit':
                break
            try:
                strap.settle()
                answer = 'ok'
                if words[0] == 'await':
                    if not strap.wait(words[1], int(words[2])):
                        answer = f'error {words[1]} called {strap.calls.get(words[1], 0)} times'
                elif words[0] == 'count':
                    answer = f'ok {strap.calls.get(words[1], 0)}'
                elif words[0] == 'args':
                    answer = f'ok {strap.last.get(words[1])!r}'
                elif words[0] == 'restart':
                    mock.terminate()
                    mock.wait()
                    mock, strap = start_bluez()
                else:
                    getattr(strap, words[0])(*words[1:])
            except Exception as error:  # the test reads it
                answer = 'error ' + str(error).replace('\n', ' ')
            print(answer, flush=True)
    finally:
        if mock:
            mock.terminate()
            mock.wait()
        daemon.terminate()
        daemon.wait()


main()
